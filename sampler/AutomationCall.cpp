/*
 * Blocks on a pending D-Bus call in a nested event loop and turns an error reply into a thrown
 * CallFailed.
 */
#include "sampler/AutomationCall.h"

#include <QDBusPendingCallWatcher>
#include <QEventLoop>

namespace sampler {

void waitFor(QDBusPendingCall &call)
{
    if (!call.isFinished()) {
        QDBusPendingCallWatcher watcher(call);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // Asked again because the reply may come after the first test; the loop runs only while
        // one is outstanding.
        if (!watcher.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (call.isError()) {
        // A failure without a text still says what failed.
        const QDBusError error = call.error();
        throw CallFailed{error.message().isEmpty() ? error.name() : error.message()};
    }
}

} // namespace sampler
