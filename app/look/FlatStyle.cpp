/*
 * Puts the flat look over the Fusion style by catching the menu, tool bar and status bar elements
 * it paints itself and passing the rest to QProxyStyle. The overrides hold no drawing code: they
 * pick the case and hand it to the menu, tool bar or status bar classes. Sizes and metrics are
 * overridden along with the painting, and both sides use the same tests, so an item is measured by
 * the class that draws it. Polishing the application also installs the filter for menu mnemonics.
 */
#include "app/look/FlatStyle.h"

#include "app/look/FlatMenu.h"
#include "app/look/FlatMenuItem.h"
#include "app/look/StatusBarXP.h"
#include "app/look/ToolBarXP.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QToolBar>

namespace look {

namespace {

// Tool bar images get the same size as the images in menu items.
constexpr int IconSize = 16;

// Menu items the flat look paints; scrollers, tear-offs and margins stay the base style's.
const QStyleOptionMenuItem *flatItem(const QStyleOption *option, const QWidget *widget)
{
    // The cast gives null when the option is of another kind, and IsOwnerDrawn is false for a null
    // widget, so both cases end in the base style.
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item || !CFlatMenu::IsOwnerDrawn(widget))
        return nullptr;
    switch (item->menuItemType) {
    case QStyleOptionMenuItem::Normal:
    case QStyleOptionMenuItem::DefaultItem:
    case QStyleOptionMenuItem::Separator:
    case QStyleOptionMenuItem::SubMenu: return item;
    default: return nullptr;
    }
}

// A plain button on a tool bar; buttons with a menu arrow keep the base look.
const QStyleOptionToolButton *flatToolButton(const QStyleOptionComplex *option, const QWidget *widget)
{
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    // Only a direct child of a tool bar qualifies; a tool button nested deeper in another widget
    // keeps the base look.
    if (!button || !widget || !qobject_cast<const QToolBar *>(widget->parentWidget()))
        return nullptr;
    const auto menuFeatures =
        QStyleOptionToolButton::Menu | QStyleOptionToolButton::HasMenu | QStyleOptionToolButton::MenuButtonPopup;
    // One of the three menu features is enough to rule the button out.
    return button->features & menuFeatures ? nullptr : button;
}

} // namespace

// The proxy style takes ownership of the Fusion style created here.
FlatStyle::FlatStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FlatStyle::polish(QApplication *application)
{
    QProxyStyle::polish(application);
    // A filter on the application sees the key presses of every menu, so menus need no set-up of
    // their own.
    CFlatMenu::installMnemonics(application);
}

void FlatStyle::unpolish(QApplication *application)
{
    // Takes the filter off but does not delete it; a later polish installs the same object again.
    CFlatMenu::removeMnemonics(application);
    QProxyStyle::unpolish(application);
}

void FlatStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    switch (element) {
    case CE_MenuItem:
        if (const QStyleOptionMenuItem *item = flatItem(option, widget)) {
            // The style hint decides whether mnemonics are underlined, so the base style's setting
            // still applies.
            CFlatMenu::OnDrawItem(*painter, *item, styleHint(SH_UnderlineShortcut, option, widget));
            return;
        }
        break;
    case CE_MenuEmptyArea:
        if (CFlatMenu::IsOwnerDrawn(widget)) {
            CFlatMenuItem::DrawMenuBackground(*painter, option->rect, option->palette);
            return;
        }
        break;
    case CE_ToolBar: CToolBarXP::DrawBackground(*painter, *option); return;
    default: break;
    }
    // Reached by each case that breaks, such as a document window's system menu, which therefore
    // looks like Fusion throughout.
    QProxyStyle::drawControl(element, option, painter, widget);
}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    switch (element) {
    case PE_PanelMenu:
        // The panel gets the same background as the empty area in drawControl, so no seam shows
        // around the items.
        if (CFlatMenu::IsOwnerDrawn(widget)) {
            CFlatMenuItem::DrawMenuBackground(*painter, option->rect, option->palette);
            return;
        }
        break;
    case PE_FrameMenu:
        if (CFlatMenu::IsOwnerDrawn(widget)) {
            CStatusBarXP::DrawPaneOutline(*painter, *option);
            return;
        }
        break;
    case PE_IndicatorToolBarSeparator: CToolBarXP::DrawSeparator(*painter, *option); return;
    case PE_FrameStatusBarItem: CStatusBarXP::DrawPaneOutline(*painter, *option); return;
    default: break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (control == CC_ToolButton) {
        if (const QStyleOptionToolButton *button = flatToolButton(option, widget)) {
            CToolBarXP::DrawButton(*painter, *button);
            // DrawButton comes first because the label goes on top of it. The base style draws
            // that label, and only for buttons that show more than an image.
            if (!CToolBarXP::ShowsImageOnly(*button))
                QProxyStyle::drawControl(CE_ToolButtonLabel, button, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize FlatStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    if (type == CT_MenuItem) {
        // Uses the same test as CE_MenuItem in drawControl. The size proposed by the menu is
        // ignored for flat items, as OnMeasureItem works it out from the option.
        if (const QStyleOptionMenuItem *item = flatItem(option, widget))
            return CFlatMenu::OnMeasureItem(*item);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int FlatStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_MenuPanelWidth:
        // One pixel of panel leaves room for the outline drawn for PE_FrameMenu; with the margins
        // below at 0, the items reach right up to it.
        if (CFlatMenu::IsOwnerDrawn(widget))
            return 1;
        break;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        if (CFlatMenu::IsOwnerDrawn(widget))
            return 0;
        break;
    // Applies to all tool bars, while the two metrics below change only for CToolBarXP.
    case PM_ToolBarIconSize: return IconSize;
    case PM_ToolBarItemMargin:
    case PM_ToolBarFrameWidth:
        // The flat bars' own borders take their place.
        if (qobject_cast<const CToolBarXP *>(widget))
            return 0;
        break;
    default: break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace look
