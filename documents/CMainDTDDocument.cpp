/*
 * Appends text and then refreshes the views, and passes a finished save on to the document
 * manager, if any.
 */
#include "documents/CMainDTDDocument.h"

#include "platform/framework/DocManager.h"

void CMainDTDDocument::AppendText(const QString &text)
{
    buffer().appendText(text);
    updateAllViews(nullptr);
}

void CMainDTDDocument::onSaved(const QString &path)
{
    if (fw::DocManager *manager = docManager())
        manager->notifyDocumentSaved(this, path);
}
