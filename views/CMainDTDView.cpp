/*
 * Shows a DTD document in the shared DTD colouring and can read its file again into the document's
 * buffer.
 */
#include "views/CMainDTDView.h"

#include "documents/DtdSaved.h"
#include "views/DtdLineParser.h"

CMainDTDDocument *CMainDTDView::GetDocument() const
{
    return qobject_cast<CMainDTDDocument *>(fw::View::document());
}

bool CMainDTDView::ReloadFromFile()
{
    CMainDTDDocument *document = GetDocument();
    // Only a modified document leads to the question, and a refusal returns before freeAll has
    // touched the text.
    if (!document || (document->isModified() && !confirmDtdReload(document->pathName())))
        return false;
    tc::TextBuffer &text = document->buffer();
    text.freeAll();
    if (!text.loadFromFile(document->pathName()))
        text.initNew();
    return true;
}

std::shared_ptr<const tc::LineParser> CMainDTDView::lineParser() const
{
    return dtdLineParser();
}
