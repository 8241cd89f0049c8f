#include "bench/paintgaps.h"

#include "app/frame/CChildFrame.h"
#include "bench/windowopen.h"
#include "platform/framework/StatusText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <cstdio>

namespace {

// Every paint the program allows shows here: each asks for the next one at once.
class PaintProbe : public QLabel
{
public:
    void startMeasuring()
    {
        m_sincePaint.start();
        m_longest = 0;
        m_paints = 0;
    }
    qint64 longestGapMs() const { return std::max(m_longest, m_sincePaint.elapsed()); }
    int paints() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (m_sincePaint.isValid()) {
            m_longest = std::max(m_longest, m_sincePaint.restart());
            ++m_paints;
        }
        update();
    }

private:
    QElapsedTimer m_sincePaint;
    qint64 m_longest = 0;
    int m_paints = 0;
};

} // namespace

int measurePaintGaps(const QString &path)
{
    BenchWindows windows;
    PaintProbe status;
    status.resize(400, 20);
    status.show();
    fw::StatusText::setHandler([&status](const QString &text) { status.setText(text); });
    QCoreApplication::processEvents();
    status.startMeasuring();
    QElapsedTimer timer;
    timer.start();
    CChildFrame *frame = openShownFrame(windows, path);
    if (frame)
        QCoreApplication::processEvents();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 longest = status.longestGapMs();
    fw::StatusText::setHandler({});
    if (!frame)
        return 1;
    std::printf("%.3f %.3f %d\n", seconds, longest / 1e3, status.paints());
    return 0;
}
