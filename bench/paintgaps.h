#pragma once

#include "platform/framework/StatusText.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QString>
#include <algorithm>

// A status line on which every paint the program allows shows: each asks for the next one at
// once, so the longest gap between two paints is how long the program did not answer.
class PaintProbe : public QLabel
{
public:
    // Shown, and showing the status texts as the main window's status bar does while it lives.
    PaintProbe()
    {
        resize(400, 20);
        show();
        fw::StatusText::setHandler([this](const QString &text) { setText(text); });
    }
    ~PaintProbe() override { fw::StatusText::setHandler({}); }
    PaintProbe(const PaintProbe &) = delete;
    PaintProbe &operator=(const PaintProbe &) = delete;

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

// The child side of the paint-gap benchmark: a shown status line, which asks to be painted
// again after every paint and shows the status texts as the main window's does, then the file
// opened as a user opens it, into its window, until that window is painted. Prints the seconds
// of the open, the longest gap between two paints of the status line meanwhile, and the number
// of its paints.
int measurePaintGaps(const QString &path);
