#include "app/frame/CommandIds.h"
#include "app/frame/LexaraMainFrame.h"

#include "platform/framework/CommandRegistry.h"

#include <QAction>
#include <QMenuBar>

namespace {

// The item at the position of the menu, which must hold one there.
QAction *itemAt(QWidget *menu, int position)
{
    return menu->actions().at(position);
}

} // namespace

bool CMainFrame::ReplaceExitMenu(const QString &text)
{
    QWidget *menu = nullptr;
    int position = -1;
    // A second replacement finds the first one's menu: the one item carries the latest text.
    if (!FindMenuItem(menuBar(), fw::cmd::AppExit, menu, position)
        && !FindMenuItem(menuBar(), app::cmd::ExitReplacement, menu, position))
        return false;
    m_closeDisabled = true;
    QWidget *old = nullptr;
    if (FindMenuItem(menu, app::cmd::ExitReplacement, old, position))
        delete itemAt(menu, position);
    auto *replacement = new QAction(text, menu);
    replacement->setData(app::cmd::ExitReplacement);
    connect(replacement, &QAction::triggered, this, [this] { execute(app::cmd::HideFrame); });
    menu->addAction(replacement);
    if (FindMenuItem(menu, fw::cmd::AppExit, old, position))
        menu->removeAction(itemAt(menu, position));
    return true;
}

void CMainFrame::RestoreExitMenu()
{
    QWidget *menu = nullptr;
    int position = -1;
    if (!FindMenuItem(menuBar(), app::cmd::ExitReplacement, menu, position))
        return;
    delete itemAt(menu, position);
    menu->addAction(commands().action(fw::cmd::AppExit, tr("Exit")));
}
