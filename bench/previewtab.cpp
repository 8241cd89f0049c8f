#include "bench/previewtab.h"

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
    CChildFrame *frame = openShownFrame(windows, path);
    if (!frame)
        return 1;
    auto *preview = dynamic_cast<CLexaraPreview *>(frame->mainTab().GetTabView(PreViewTab));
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

qint64 previewLimitBytes()
{
    return CLexaraPreview::MaxPreviewBytes;
}
