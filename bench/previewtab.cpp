/*
 * Times the switch to a preview tab and makes a document that nearly fills the preview's size
 * limit. The timing runs on one thread: a 10 ms ticker and the browser's signals are served by a
 * local event loop, and the first outcome, message or page, fixes the answer time.
 */
#include "bench/previewtab.h"

#include "app/frame/CChildFrame.h"
#include "app/frame/LexaraMainTab.h"
#include "bench/RecordsFile.h"
#include "bench/windowopen.h"
#include "views/preview/CLexaraPreview.h"
#include "views/preview/PreviewFolder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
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
    // The window must keep answering meanwhile: the longest gap between ticks is its freeze.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticker.start();
    frame->ActivateTab(PreViewTab);
    // The tab answers with the page, or with a message (too large, or still being rendered);
    // the page may still come after a message: wait for it up to a minute.
    double answered = -1;
    double shown = -1;
    QEventLoop loop;
    // Keeps the first answer only, so a page that follows a message changes shown but not
    // answered.
    const auto answer = [&](double seconds) {
        if (answered < 0)
            answered = seconds;
    };
    if (!preview->message().isEmpty())
        answer(timer.nsecsElapsed() / 1e9);
    // With a message already up, or no browser, nothing is awaited and shown stays -1.
    if (QWebEngineView *browser = preview->browser(); browser && preview->message().isEmpty()) {
        QObject::connect(preview, &QStackedWidget::currentChanged, &loop, [&] {
            if (!preview->message().isEmpty())
                answer(timer.nsecsElapsed() / 1e9);
        });
        QObject::connect(browser, &QWebEngineView::loadFinished, &loop, [&] {
            shown = timer.nsecsElapsed() / 1e9;
            answer(shown);
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Counts the stall still open; if the loop never ran, that is at least the whole ActivateTab
    // call.
    longestStall = std::max(longestStall, sinceTick.elapsed());
    PreviewFolder::setSource({});
    // A message at 0.2 s and the page at 3 s print 0.200, 0, the stall, 3.000.
    std::printf("%.3f %d %.3f %.3f\n", answered, shown >= 0 && shown == answered ? 1 : 0, longestStall / 1e3, shown);
    return 0;
}

void writeJustUnderPreviewLimit(const QString &path)
{
    bench::generateRecords(path, CLexaraPreview::MaxPreviewBytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        qFatal("cannot rewrite %s", qPrintable(path));
    QByteArray bytes = file.readAll();
    const QByteArray record = "</record>\n";
    // The last kept record tag starts no later than 64 bytes before the limit. With its 10 bytes
    // and the 11 of the root's end tag, the file stays at least 43 bytes under.
    bytes.truncate(bytes.lastIndexOf(record, CLexaraPreview::MaxPreviewBytes - 64) + record.size());
    bytes += "</records>\n";
    file.resize(0);
    file.write(bytes);
}
