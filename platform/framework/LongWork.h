#pragma once

#include "platform/framework/WaitCursor.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

class QCloseEvent;
class QObject;
class QWidget;

namespace fw {

// Long work on the user-interface thread (a big document loaded, validated or saved, a tree
// built): the wait cursor, the work's text in the status bar with the share done, and the
// windows kept painted while it runs. User input waits until the work has ended; what else
// arrives meanwhile (a client's call on the bus, a close from the window system) may not
// destroy what the work is using, so such steps wait for its end through whenIdle.
// Without a GUI application only the texts are shown.
class LongWork
{
public:
    // Marks long work under way for its lifetime: every LongWork holds one, and so does other
    // work that keeps the event loop turning (a progress dialog).
    class Span
    {
    public:
        Span();
        ~Span();
        Span(const Span &) = delete;
        Span &operator=(const Span &) = delete;
    };

    // The work's text; expected is the bytes that all its passes over the document are thought
    // to take (a save writes a copy, reads it back to check it, then writes the file), else
    // each report's own total stands for the whole.
    explicit LongWork(QString text, qint64 expected = 0);
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // Bytes done of the pass's total (0 or less: not known); a report below the last one
    // starts the next pass. A few times a second at most, the status bar shows the share
    // ("Loading document... 42%", never going back) and the windows are painted.
    void report(qint64 done, qint64 total);
    std::function<void(qint64 done, qint64 total)> callback();

    // Whether long work is running: windows must not close under it.
    static bool isRunning();
    // Runs the step at once when no long work is running; else once the last has ended, from
    // the event loop, while the context lives. Steps that waited run in the order they came,
    // one at a time; one that starts long work of its own holds back those after it until
    // that ends.
    static void whenIdle(const QObject *context, std::function<void()> step);
    // For a window's closeEvent: during long work the close is ignored and asked again once the
    // work has ended (once, however often it came). True when the close waits.
    static bool closeWhenIdle(QWidget *window, QCloseEvent *event);

private:
    Span m_span;
    QString m_text;
    qint64 m_expected;
    qint64 m_passesDone = 0; // bytes of the passes that have ended
    qint64 m_passDone = 0;   // bytes of the pass under way
    QElapsedTimer m_sinceShown;
    int m_shownPercent = -1;
    WaitCursor m_wait;
};

} // namespace fw
