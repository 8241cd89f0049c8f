#include "bench/previewtab.h"

#include "app/documents/CLexaraDoc.h"
#include "app/frame/CChildFrame.h"
#include "app/frame/LexaraMainTab.h"
#include "bench/windowopen.h"
#include "views/preview/CLexaraPreview.h"
#include "views/preview/PreviewFolder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int showPreviewTab(const QString &path)
{
    BenchWindows windows;
    QTemporaryDir previews;
    PreviewFolder::setSource([&previews] { return previews.path(); });
    auto *doc = qobject_cast<CLexaraDoc *>(windows.manager.openDocumentFile(path, false));
    if (!doc || !windows.noMessageBoxes.texts().isEmpty()) {
        std::fprintf(stderr, "the document did not open: %s\n", qPrintable(windows.noMessageBoxes.texts().join(u' ')));
        return 1;
    }
    auto *frame = dynamic_cast<CChildFrame *>(doc->views().first()->frame());
    auto *preview = dynamic_cast<CLexaraPreview *>(frame->mainTab().GetTabView(PreViewTab));
    frame->resize(1200, 800);
    frame->show();
    QElapsedTimer timer;
    timer.start();
    frame->ActivateTab(PreViewTab);
    const bool page = preview->message().isEmpty();
    if (page) {
        // The page is shown once the browser has loaded it; give up after a minute.
        QEventLoop loop;
        QObject::connect(preview->currentWidget(), SIGNAL(loadFinished(bool)), &loop, SLOT(quit()));
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    PreviewFolder::setSource({});
    std::printf("%.3f %d\n", seconds, page ? 1 : 0);
    return 0;
}
