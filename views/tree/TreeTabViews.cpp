#include "views/tree/TreeTabViews.h"

#include "documents/CLexaraDoc.h"
#include "platform/framework/MainFrame.h"

#include <QApplication>
#include <QFileInfo>

void OpenCompanionDtd(CLexaraDoc &document)
{
    const QString path = document.GetDtdPath();
    // Only a DTD: another kind of file named there would open further windows in turn.
    const QFileInfo file(path);
    if (path.contains(QLatin1String("://")) || !file.isFile()
        || file.suffix().compare(QLatin1String("dtd"), Qt::CaseInsensitive) != 0)
        return;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<fw::MainFrame *>(top)) {
            main->docManager().openDocumentFile(path);
            return;
        }
    }
}
