/*
 * Builds a right-click menu from a list of items, filling submenus by recursion. Both the question
 * whether a command is enabled and the chosen command itself go to the view first, then to its
 * document.
 */
#include "views/tabtext/CommandMenu.h"

#include "platform/framework/CommandState.h"
#include "platform/framework/Document.h"
#include "platform/framework/View.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

void runCommand(fw::View &view, fw::CommandId id)
{
    if (!view.onCommand(id) && view.document())
        view.document()->onCommand(id);
}

bool isCommandEnabled(fw::View &view, fw::CommandId id)
{
    fw::CommandState state;
    fw::Document *doc = view.document();
    // An update handler's answer decides; only when neither side gives one does merely taking the
    // command count as enabled.
    if (view.onUpdateCommand(id, state) || (doc && doc->onUpdateCommand(id, state)))
        return state.enabled;
    return view.handlesCommand(id) || (doc && doc->handlesCommand(id));
}

void addItems(fw::View &view, QMenu &menu, const QList<CommandMenuItem> &items)
{
    for (const CommandMenuItem &item : items) {
        const QString text = QCoreApplication::translate("CommandMenu", item.text);
        if (!item.text) {
            menu.addSeparator();
        } else if (!item.items.isEmpty()) {
            addItems(view, *menu.addMenu(text), item.items);
        } else {
            QAction *action = menu.addAction(text);
            action->setData(item.id);
            action->setEnabled(isCommandEnabled(view, item.id));
            // The lambda keeps a reference to the view, so the view must outlive the menu.
            QObject::connect(action, &QAction::triggered, &menu, [&view, id = item.id] { runCommand(view, id); });
        }
    }
}

} // namespace

QMenu *createCommandMenu(fw::View &view, QWidget *parent, const QList<CommandMenuItem> &items)
{
    auto *menu = new QMenu(parent);
    addItems(view, *menu, items);
    return menu;
}
