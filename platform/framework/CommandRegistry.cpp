#include "platform/framework/CommandRegistry.h"

#include "platform/framework/CommandRouter.h"
#include "platform/framework/Guarded.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace fw {

CommandRegistry::CommandRegistry(CommandRouter *router, QObject *parent) : QObject(parent), m_router(router) {}

CommandRegistry::~CommandRegistry() = default;

QAction *CommandRegistry::action(CommandId id, const QString &text)
{
    QAction *&action = m_actions[id];
    if (!action) {
        action = new QAction(text, this);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { run(id); });
    } else if (!text.isEmpty()) {
        action->setText(text);
    }
    return action;
}

bool CommandRegistry::contains(CommandId id) const
{
    return m_actions.contains(id);
}

QList<CommandId> CommandRegistry::ids() const
{
    return m_actions.keys();
}

void CommandRegistry::update(CommandId id)
{
    QAction *action = m_actions.value(id);
    if (!action)
        return;
    CommandState state;
    try {
        state = m_router->state(id);
    } catch (...) {
        // Update handlers run from timers and menus: a failing one disables its command
        // instead of showing a message every time it is asked.
        qWarning("Update handler of command %d failed: %s", id, qUtf8Printable(currentExceptionText()));
    }
    action->setEnabled(state.enabled);
    if (state.checked) {
        action->setCheckable(true);
        action->setChecked(*state.checked);
    }
    if (state.text)
        action->setText(*state.text);
    if (state.visible)
        action->setVisible(*state.visible);
}

void CommandRegistry::updateAll()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        update(it.key());
}

void CommandRegistry::watchMenu(QMenu *menu)
{
    connect(menu, &QMenu::aboutToShow, this, &CommandRegistry::updateAll);
}

void CommandRegistry::run(CommandId id)
{
    // A checkable action flips itself on a click; its state comes from the update handlers.
    const QPointer<CommandRegistry> self(this);
    guarded([this, id] { m_router->execute(id); });
    if (self)
        updateAll();
}

} // namespace fw
