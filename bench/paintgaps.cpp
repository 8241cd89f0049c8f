/*
 * Opens a file in its window while a self-repainting label runs beside it, so time without paints
 * shows as a gap.
 */
#include "bench/paintgaps.h"

#include "app/frame/CChildFrame.h"
#include "bench/windowopen.h"

#include <QCoreApplication>
#include <cstdio>

int measurePaintGaps(const QString &path)
{
    BenchWindows windows;
    PaintProbe status;
    // Handles events already pending before the counters start.
    QCoreApplication::processEvents();
    status.startMeasuring();
    QElapsedTimer timer;
    timer.start();
    CChildFrame *frame = openShownFrame(windows, path);
    if (frame)
        QCoreApplication::processEvents();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Includes the unfinished gap since the last paint.
    const qint64 longest = status.longestGapMs();
    if (!frame)
        return 1;
    std::printf("%.3f %.3f %d\n", seconds, longest / 1e3, status.paints());
    return 0;
}
