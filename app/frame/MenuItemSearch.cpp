/*
 * Looks up a menu entry by command id through all nested menus, and uses the result to insert a
 * neighbour or change a text.
 */
#include "app/frame/LexaraMainFrame.h"

#include "platform/framework/CommandRegistry.h"

#include <QAction>
#include <QMenu>

// Each call resets the outputs first, so a failed search of a submenu leaves null and -1.
bool CMainFrame::FindMenuItem(QWidget *menu, fw::CommandId id, QWidget *&outMenu, int &outPosition)
{
    outMenu = nullptr;
    outPosition = -1;
    if (!menu)
        return false;
    const QList<QAction *> items = menu->actions();
    // Runs from the end, so the last of several matching entries wins.
    for (int position = static_cast<int>(items.size()) - 1; position >= 0; --position) {
        QAction *item = items.at(position);
        if (!item->isSeparator() && !item->menu() && item->data().toInt() == id) {
            outMenu = menu;
            outPosition = position;
            return true;
        }
        if (item->menu() && FindMenuItem(item->menu(), id, outMenu, outPosition))
            return true;
    }
    return false;
}

bool CMainFrame::InsertMenuItemAfter(QWidget *menu, fw::CommandId afterId, fw::CommandId newId, const QString &text)
{
    QWidget *holder = nullptr;
    int position = -1;
    if (!FindMenuItem(menu, afterId, holder, position))
        return false;
    const QList<QAction *> items = holder->actions();
    // A null successor makes insertAction() append: after position 2 of 3 entries there is none,
    // so the new one goes last.
    QAction *next = position + 1 < items.size() ? items.at(position + 1) : nullptr;
    holder->insertAction(next, commands().action(newId, text));
    return true;
}

bool CMainFrame::SetMenuItemText(QWidget *menu, fw::CommandId id, const QString &text)
{
    QWidget *holder = nullptr;
    int position = -1;
    if (!FindMenuItem(menu, id, holder, position))
        return false;
    holder->actions().at(position)->setText(text);
    return true;
}
