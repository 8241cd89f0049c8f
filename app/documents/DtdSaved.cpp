#include "app/documents/DtdSaved.h"

#include "app/documents/CMainDTDDocument.h"
#include "app/documents/ReloadableView.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/View.h"

#include <QCoreApplication>
#include <QFileInfo>

bool confirmDtdReload(const QString &path)
{
    const QString text = QCoreApplication::translate(
        "DtdSaved", "The DTD file %1 was saved from another window.\nReload it and lose your changes here?");
    return fw::Prompt::show(text.arg(path), fw::Prompt::Buttons::YesNo) == fw::Prompt::Answer::Yes;
}

void reloadDtdDocuments(const QList<fw::Document *> &documents, fw::Document *savedBy, const QString &path)
{
    // Documents hold absolute paths; the saver may name the file relative to the folder.
    const QString saved = QFileInfo(path).absoluteFilePath();
    for (fw::Document *document : documents) {
        auto *dtd = qobject_cast<CMainDTDDocument *>(document);
        if (!dtd || dtd == savedBy || dtd->pathName() != saved)
            continue;
        // The views share one text: reloading it once reloads them all.
        for (fw::View *view : dtd->views()) {
            if (auto *reloadable = dynamic_cast<ReloadableView *>(view)) {
                reloadable->ReloadFromFile();
                break;
            }
        }
    }
}
