/*
 * Rebuilds the window entries of a menu just before it shows. Each entry carries a property that
 * marks it as made here, so a refill removes those and leaves the menu's other actions alone.
 */
#include "platform/framework/WindowListMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace fw {

namespace {

// Marks the menu's entries this list made, so the next opening replaces them.
constexpr char ListEntry[] = "windowListEntry";
constexpr int NumberedEntries = 9;

QString entryText(int index, const QString &title)
{
    // A single & would become a shortcut mark, so it is doubled: "R&D" as the first window reads
    // "&1 R&&D". The title is filled in last, so a percent sign in it is not taken for a place
    // marker.
    QString text = QString(title).replace(u'&', QStringLiteral("&&"));
    return index < NumberedEntries ? QStringLiteral("&%1 %2").arg(index + 1).arg(text) : text;
}

void addEntry(QMenu *menu, QMdiArea *area, QMdiSubWindow *window, int index)
{
    QAction *entry = menu->addAction(entryText(index, window->windowTitle()));
    entry->setProperty(ListEntry, true);
    entry->setCheckable(true);
    entry->setChecked(window == area->activeSubWindow());
    // The window can be gone by the time the entry is chosen, hence the guarded pointer.
    QObject::connect(entry, &QAction::triggered, area, [area, window = QPointer<QMdiSubWindow>(window)] {
        if (!window)
            return;
        if (window->isMinimized())
            window->showNormal();
        area->setActiveSubWindow(window);
    });
}

void refill(QMenu *menu, QMdiArea *area)
{
    // actions() returns a copy of the list, so deleting an action does not disturb the loop.
    for (QAction *action : menu->actions()) {
        if (action->property(ListEntry).toBool())
            delete action;
    }
    int index = 0;
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::CreationOrder)) {
        // A closed window may wait for its deletion.
        if (window->isHidden())
            continue;
        // The separator waits for the first visible window, so an empty area adds nothing.
        if (index == 0)
            menu->addSeparator()->setProperty(ListEntry, true);
        addEntry(menu, area, window, index++);
    }
}

} // namespace

void listWindowsIn(QMenu *menu, QMdiArea *area)
{
    QObject::connect(menu, &QMenu::aboutToShow, area, [menu, area] { refill(menu, area); });
}

} // namespace fw
