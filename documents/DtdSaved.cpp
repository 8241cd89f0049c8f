#include "documents/DtdSaved.h"

#include "documents/CLexaraDoc.h"
#include "documents/CMainDTDDocument.h"
#include "documents/ReloadableView.h"
#include "platform/framework/Prompt.h"
#include "platform/framework/View.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

bool showsDtd(fw::Document *document, const QString &path)
{
    if (auto *dtd = qobject_cast<CMainDTDDocument *>(document))
        return dtd->pathName() == path;
    if (auto *xml = qobject_cast<CLexaraDoc *>(document))
        return !xml->pathName().isEmpty() && QFileInfo(xml->GetDtdPath()).absoluteFilePath() == path;
    return false;
}

} // namespace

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
        if (document == savedBy || !showsDtd(document, saved))
            continue;
        // The views share one text: reloading it once reloads them all. Of an XML document's
        // views only the DTD tab reads the file again.
        for (fw::View *view : document->views()) {
            if (auto *reloadable = dynamic_cast<ReloadableView *>(view)) {
                reloadable->ReloadFromFile();
                break;
            }
        }
        // This program wrote the file, and the user chose between it and the text here: not
        // a change to ask about as another program's.
        if (qobject_cast<CMainDTDDocument *>(document))
            document->fileWatch().rememberNow();
    }
}
