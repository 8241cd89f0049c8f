#pragma once

#include "platform/framework/CommandTarget.h"

#include <QList>

namespace fw {

// The order in which targets see a command: the active view, its document, its frame, the
// main frame, the application. An update handler anywhere in the chain decides a command's
// state (the first one found); without one a command is enabled when some target handles it.
class CommandRouter
{
public:
    virtual ~CommandRouter();

    virtual QList<CommandTarget *> commandChain() const = 0;

    // Runs the command through the chain when its state allows it; false when nobody ran it.
    bool execute(CommandId id);
    CommandState state(CommandId id) const;
};

} // namespace fw
