/*
 * Polls whether the process is still needed and ends it from the timer, so the end can come up to
 * one PollInterval after the idle time has run out.
 */
#include "platform/automation/IdleExit.h"

namespace automation {

namespace {
constexpr std::chrono::milliseconds PollInterval{500};
} // namespace

IdleExit::IdleExit(QDBusConnection bus, std::chrono::milliseconds idleTime, std::function<bool()> inUse,
                   std::function<void()> end, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_idleTime(idleTime)
    , m_inUse(std::move(inUse))
    , m_end(std::move(end))
{
    m_unused.start();
    m_poll.setInterval(PollInterval);
    connect(&m_poll, &QTimer::timeout, this, &IdleExit::check);
    m_poll.start();
}

void IdleExit::check()
{
    // The connection is tested first, so a lost bus ends the process even while m_inUse would say
    // yes.
    if (m_bus.isConnected() && m_inUse()) {
        m_unused.restart();
        return;
    }
    if (m_bus.isConnected() && std::chrono::milliseconds(m_unused.elapsed()) < m_idleTime)
        return;
    // Stopped first, so no later timeout can call m_end again.
    m_poll.stop();
    m_end();
}

} // namespace automation
