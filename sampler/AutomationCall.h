#pragma once

#include <QDBusPendingReply>
#include <QString>

// Calls into the editor wait for their answer while the window keeps painting: the user's
// input waits meanwhile, as it does during any call that must finish first. A failed call
// leaves as CallFailed with the error's description.
namespace sampler {

struct CallFailed
{
    QString description;
};

// Waits for the call to end; CallFailed when the editor answered with an error.
void waitFor(QDBusPendingCall &call);

template <typename T>
T await(QDBusPendingReply<T> reply)
{
    waitFor(reply);
    return reply.value();
}

inline void await(QDBusPendingReply<> reply)
{
    waitFor(reply);
}

} // namespace sampler
