/*
 * Walks one document through a fixed series of steps and prints six figures on a single line,
 * which the parent process splits at the spaces. The probe is started once before the open and
 * again before the tab is entered, so each phase has its own longest gap. The steps build on each
 * other: the view belongs to the frame of the opened document, and the caret moves need the tab
 * already shown.
 */
#include "bench/longline.h"

#include "app/frame/CChildFrame.h"
#include "app/frame/LexaraMainTab.h"
#include "bench/Timing.h"
#include "bench/paintgaps.h"
#include "bench/windowopen.h"
#include "documents/CLexaraDoc.h"
#include "views/source/CSourceView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

int measureLongLine(const QString &path)
{
    BenchWindows windows;
    PaintProbe status;
    QCoreApplication::processEvents();
    status.startMeasuring();
    QElapsedTimer timer;
    timer.start();
    auto *doc = qobject_cast<CLexaraDoc *>(windows.manager.openDocumentFile(path, false));
    const double open = timer.nsecsElapsed() / 1e9;
    const double openGap = status.longestGapMs() / 1e3;
    if (!doc) {
        std::fprintf(stderr, "not opened: %s\n", qPrintable(windows.noMessageBoxes.texts().join(u' ')));
        return 1;
    }
    auto *frame = dynamic_cast<CChildFrame *>(doc->views().first()->frame());
    frame->resize(1200, 800);
    frame->show();
    QCoreApplication::processEvents();
    status.startMeasuring();
    auto *view = dynamic_cast<CSourceView *>(frame->mainTab().GetTabView(SourceViewTab));
    // Grabbing draws the view at once, so the timed step includes its painting and does not end
    // with a paint still queued.
    const auto painted = [view] {
        view->grab();
        QCoreApplication::processEvents();
    };
    const double entry = bench::seconds([&] {
        frame->ActivateTab(SourceViewTab);
        painted();
    });
    double longestMove = 0;
    // The order matters: along the caret's line, on to the end of the text, then all the way back.
    for (const int message :
         {QsciScintillaBase::SCI_LINEEND, QsciScintillaBase::SCI_DOCUMENTEND, QsciScintillaBase::SCI_DOCUMENTSTART}) {
        longestMove = std::max(longestMove, bench::seconds([&] {
                                   view->SendScintilla(message);
                                   painted();
                               }));
    }
    qsizetype longestLine = 0;
    // The length is in bytes and includes the line end.
    for (int line = 0; line < view->lines(); ++line)
        longestLine = std::max<qsizetype>(longestLine, view->lineLength(line));
    const double afterGap = status.longestGapMs() / 1e3;
    // longLineRows reads these by position, so a change of order here must be made there too.
    std::printf("%.3f %.3f %.3f %.3f %.3f %lld\n", open, openGap, entry, longestMove, afterGap,
                static_cast<long long>(longestLine));
    return 0;
}
