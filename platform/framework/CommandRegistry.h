#pragma once

#include "platform/framework/CommandId.h"

#include <QHash>
#include <QObject>

class QAction;
class QMenu;

namespace fw {

class CommandRouter;

// One QAction per command id. Triggering an action routes its command; updateAll() asks the
// router for every action's state (enabled, checked, text, visible).
class CommandRegistry : public QObject
{
    Q_OBJECT

public:
    explicit CommandRegistry(CommandRouter *router, QObject *parent = nullptr);
    ~CommandRegistry() override;

    // The action of the id, created on first use with the given text.
    QAction *action(CommandId id, const QString &text = {});
    bool contains(CommandId id) const;
    QList<CommandId> ids() const;

    void update(CommandId id);
    void updateAll();
    // Brings the menu's actions up to date each time it is about to open.
    void watchMenu(QMenu *menu);

private:
    void run(CommandId id);

    CommandRouter *m_router;
    QHash<CommandId, QAction *> m_actions;
};

} // namespace fw
