#pragma once

#include "platform/framework/CommandId.h"
#include "platform/framework/CommandState.h"

#include <QHash>
#include <functional>

namespace fw {

// Something a command can be routed to: a view, a document, a frame or the application.
// Handlers are registered in a table (a later registration of an id replaces the earlier
// one, so a derived class overrides its base); the virtuals may also be overridden directly.
class CommandTarget
{
public:
    using Handler = std::function<void(CommandId)>;
    using UpdateHandler = std::function<void(CommandId, CommandState &)>;

    CommandTarget() = default;
    CommandTarget(const CommandTarget &) = delete;
    CommandTarget &operator=(const CommandTarget &) = delete;
    virtual ~CommandTarget();

    // Runs the command when this target handles it; true when it did.
    virtual bool onCommand(CommandId id);
    // Fills the state when this target has an update handler for the command; true when it did.
    virtual bool onUpdateCommand(CommandId id, CommandState &state);
    // True when onCommand would run the command.
    virtual bool handlesCommand(CommandId id) const;

protected:
    void addCommand(CommandId id, std::function<void()> handler);
    void addCommandRange(CommandId first, CommandId last, Handler handler);
    void addUpdate(CommandId id, std::function<void(CommandState &)> handler);
    void addUpdateRange(CommandId first, CommandId last, UpdateHandler handler);

private:
    QHash<CommandId, Handler> m_handlers;
    QHash<CommandId, UpdateHandler> m_updateHandlers;
};

} // namespace fw
