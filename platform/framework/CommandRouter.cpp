/*
 * Offers a command to the targets of the chain in order until one takes it, but only after state
 * has found it enabled.
 */
#include "platform/framework/CommandRouter.h"

namespace fw {

CommandRouter::~CommandRouter() = default;

bool CommandRouter::execute(CommandId id)
{
    if (!state(id).enabled)
        return false;
    for (CommandTarget *target : commandChain()) {
        if (target->onCommand(id))
            return true;
    }
    // Reached when an update handler enabled the command but no target has a handler that runs it.
    return false;
}

CommandState CommandRouter::state(CommandId id) const
{
    CommandState state;
    const QList<CommandTarget *> chain = commandChain();
    for (CommandTarget *target : chain) {
        if (target->onUpdateCommand(id, state))
            return state;
    }
    for (CommandTarget *target : chain) {
        if (target->handlesCommand(id)) {
            state.enabled = true;
            break;
        }
    }
    return state;
}

} // namespace fw
