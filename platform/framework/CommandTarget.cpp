/*
 * Keeps two tables by command id, one of handlers that run a command and one of handlers that fill
 * in its state.
 */
#include "platform/framework/CommandTarget.h"

namespace fw {

CommandTarget::~CommandTarget() = default;

bool CommandTarget::onCommand(CommandId id)
{
    const auto handler = m_handlers.constFind(id);
    if (handler == m_handlers.constEnd())
        return false;
    // A copy: the handler may replace itself or close this target's window.
    const Handler run = *handler;
    run(id);
    return true;
}

bool CommandTarget::onUpdateCommand(CommandId id, CommandState &state)
{
    const auto handler = m_updateHandlers.constFind(id);
    if (handler == m_updateHandlers.constEnd())
        return false;
    // Enabled before the handler runs: one that sets only a text or a check mark leaves the
    // command enabled, and one that wants it off must call enable(false).
    state.enabled = true;
    (*handler)(id, state);
    return true;
}

bool CommandTarget::handlesCommand(CommandId id) const
{
    return m_handlers.contains(id);
}

void CommandTarget::addCommand(CommandId id, std::function<void()> handler)
{
    m_handlers.insert(id, [handler = std::move(handler)](CommandId) { handler(); });
}

void CommandTarget::addCommandRange(CommandId first, CommandId last, Handler handler)
{
    // Both ends are included, so 57616 to 57619 fills four entries; a first above last fills none.
    for (CommandId id = first; id <= last; ++id)
        m_handlers.insert(id, handler);
}

void CommandTarget::addUpdate(CommandId id, std::function<void(CommandState &)> handler)
{
    m_updateHandlers.insert(id, [handler = std::move(handler)](CommandId, CommandState &state) { handler(state); });
}

void CommandTarget::addUpdateRange(CommandId first, CommandId last, UpdateHandler handler)
{
    for (CommandId id = first; id <= last; ++id)
        m_updateHandlers.insert(id, handler);
}

} // namespace fw
