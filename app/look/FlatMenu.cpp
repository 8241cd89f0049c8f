#include "app/look/FlatMenu.h"

#include "app/look/FlatMenuItem.h"
#include "app/look/MenuText.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace {

// The items' width beyond label and shortcut: icon column, gaps, the right margin.
constexpr int ItemChrome = 42;
// Between a label and its shortcut: the menu puts the shortcut column right after the widest
// label, which would otherwise run into its own shortcut.
constexpr int ShortcutGap = 16;

bool typesText(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier) || event.text().size() != 1)
        return false;
    const QChar typed = event.text().at(0);
    return typed.isPrint() && !typed.isSpace();
}

// Runs an item the way the menu runs its current item on Enter: a command is triggered and
// the menus close; an item with a submenu opens it.
void execute(QMenu &menu, QAction *action)
{
    if (!action->isEnabled())
        return;
    menu.setActiveAction(action);
    if (action->menu())
        return;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&menu, &enter);
}

class MnemonicFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *menu = qobject_cast<QMenu *>(watched);
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (!menu || !CFlatMenu::IsOwnerDrawn(menu) || !typesText(key))
            return false;
        const int position = CFlatMenu::OnMenuChar(menu, key.text().at(0));
        if (position < 0)
            return false;
        execute(*menu, menu->actions().at(position));
        return true;
    }
};

QPointer<MnemonicFilter> &installedFilter()
{
    static QPointer<MnemonicFilter> filter;
    return filter;
}

} // namespace

bool CFlatMenu::IsOwnerDrawn(const QWidget *menu)
{
    if (!qobject_cast<const QMenu *>(menu))
        return false;
    const auto *window = qobject_cast<const QMdiSubWindow *>(menu->parentWidget());
    return !window || window->systemMenu() != menu;
}

int CFlatMenu::ItemHeight(const QFontMetrics &metrics)
{
    return std::max(metrics.height() + 2, 16) + 4;
}

int CFlatMenu::SeparatorHeight(const QFontMetrics &metrics)
{
    return metrics.height() / 2 + 2;
}

QSize CFlatMenu::OnMeasureItem(const QStyleOptionMenuItem &option)
{
    const CFlatMenuItem item(option);
    if (item.IsSeparator())
        return QSize(ItemChrome, SeparatorHeight(option.fontMetrics));
    const int gap = item.GetShortcut().isEmpty() ? 0 : ShortcutGap;
    return QSize(item.GetTextWidth() + gap + ItemChrome, ItemHeight(option.fontMetrics));
}

void CFlatMenu::OnDrawItem(QPainter &painter, const QStyleOptionMenuItem &option, bool underlineMnemonics)
{
    CFlatMenuItem(option, underlineMnemonics).Draw(painter, option.rect, option.state & QStyle::State_Selected);
}

int CFlatMenu::OnMenuChar(const QMenu *menu, QChar typed)
{
    QStringList captions;
    for (const QAction *action : menu->actions())
        captions.append(action->isSeparator() || !action->isVisible() ? QString() : action->text());
    return look::findMnemonic(captions, typed);
}

void CFlatMenu::installMnemonics(QCoreApplication *application)
{
    if (!installedFilter())
        installedFilter() = new MnemonicFilter(application);
    application->installEventFilter(installedFilter());
}

void CFlatMenu::removeMnemonics(QCoreApplication *application)
{
    if (installedFilter())
        application->removeEventFilter(installedFilter());
}
