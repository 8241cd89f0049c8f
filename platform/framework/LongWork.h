#pragma once

#include "platform/framework/WaitCursor.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

namespace fw {

// Long work on the user-interface thread (a big document loaded, validated or saved): the wait
// cursor, the work's text in the status bar with the share done, and the windows kept painted
// while it runs. User input waits until the work has ended, and nothing closes under it.
// Without a GUI application only the texts are shown.
class LongWork
{
public:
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

private:
    QString m_text;
    qint64 m_expected;
    qint64 m_passesDone = 0; // bytes of the passes that have ended
    qint64 m_passDone = 0;   // bytes of the pass under way
    QElapsedTimer m_sinceShown;
    int m_shownPercent = -1;
    WaitCursor m_wait;
};

} // namespace fw
