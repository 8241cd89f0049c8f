#pragma once

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace automation {

// Ends a server that the bus started for a client: once it has been unused for the idle
// time, and at once when its bus goes away (nobody can reach it any more).
class IdleExit : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultIdleTime{10000};

    // inUse says whether something still needs the process (a client's object, a window the
    // user sees); end is called once.
    IdleExit(QDBusConnection bus, std::chrono::milliseconds idleTime, std::function<bool()> inUse,
             std::function<void()> end, QObject *parent = nullptr);

private:
    void check();

    QDBusConnection m_bus;
    std::chrono::milliseconds m_idleTime;
    std::function<bool()> m_inUse;
    std::function<void()> m_end;
    QElapsedTimer m_unused;
    QTimer m_poll;
};

} // namespace automation
