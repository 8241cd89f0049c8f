/*
 * Paints flat tool bars from palette shades: the background, the separators, the button frames and
 * the icons. The paint methods are static and read just the style option they are given, so they
 * work for a bar of another class too and share no state beyond the shade constants. A button goes
 * through DrawButton in two steps, first the frame for its state, then the icon, but the icon only
 * if ShowsImageOnly says that there is no label to draw. An instance adds nothing except its
 * layout margins.
 */
#include "app/look/ToolBarXP.h"

#include "app/look/DrawingHelpers.h"
#include "app/look/FlatPalette.h"

#include <QLayout>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace {

using look::Shade;

const Shade Background{QPalette::Button, 20};
const Shade Outline{QPalette::Highlight};
const Shade PressedFill{QPalette::Highlight, 50, -50};
const Shade HotFill{QPalette::Highlight, 70, -57};
const Shade CheckedFill{QPalette::Highlight, 80, -66};
const Shade Separator{QPalette::Button, -15};
const Shade ImageShadow{QPalette::Highlight, 50, -66};
const Shade DisabledImage{QPalette::Button, -27};

// The bar's borders around its buttons: left, top, right, bottom.
const QMargins Borders(1, 3, 6, 4);

} // namespace

CToolBarXP::CToolBarXP(const QString &title, QWidget *parent) : QToolBar(title, parent)
{
    // The bar's layout places the buttons; margins on the bar itself would only make it taller.
    layout()->setContentsMargins(Borders);
}

void CToolBarXP::DrawBackground(QPainter &painter, const QStyleOption &option)
{
    painter.fillRect(option.rect, look::FlatPalette(option.palette).color(Background));
}

void CToolBarXP::DrawSeparator(QPainter &painter, const QStyleOption &option)
{
    const QRect &r = option.rect;
    CPenSelector pen(painter, look::FlatPalette(option.palette).color(Separator));
    // A horizontal bar separates with an upright line, an upright bar with a level one.
    if (option.state & QStyle::State_Horizontal) {
        // QRect's bottom is inclusive: in a rectangle 6 wide and 22 high at 0,0 the line stands at
        // x = 0 + 3 - 1 = 2 and runs from y = 2 to y = 19.
        const int x = r.left() + r.width() / 2 - 1;
        painter.drawLine(x, r.top() + 2, x, r.bottom() - 2);
    } else {
        const int y = r.top() + r.height() / 2 - 1;
        painter.drawLine(r.left() + 2, y, r.right() - 2, y);
    }
}

bool CToolBarXP::ShowsImageOnly(const QStyleOptionToolButton &option)
{
    return !option.icon.isNull() && (option.toolButtonStyle == Qt::ToolButtonIconOnly || option.text.isEmpty());
}

void CToolBarXP::DrawButton(QPainter &painter, const QStyleOptionToolButton &option)
{
    const look::FlatPalette colors(option.palette);
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool hot = enabled && (option.state & QStyle::State_MouseOver);
    const bool checked = option.state & QStyle::State_On;
    // Sunken alone is not enough: a button held down while the mouse is elsewhere gets no frame
    // unless it is checked.
    const bool pressed = (hot || checked) && (option.state & QStyle::State_Sunken);
    if (hot || checked) {
        // The order of the tests matters: a checked button under the mouse takes the pressed fill
        // even when it is not held down, and CheckedFill is left for a checked button without the
        // mouse.
        const Shade fill = pressed || (hot && checked) ? PressedFill : hot ? HotFill : CheckedFill;
        CPenSelector pen(painter, colors.color(Outline));
        CBrushSelector brush(painter, colors.color(fill));
        // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
        // height, so the size is reduced by one to keep the frame inside the button.
        painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    if (!ShowsImageOnly(option))
        return;
    // The icon is requested in Normal mode even for a disabled button, because drawFlatIcon gets
    // the disabled look as an argument.
    const QPixmap image = option.icon.pixmap(option.iconSize, painter.device()->devicePixelRatio(), QIcon::Normal,
                                             checked ? QIcon::On : QIcon::Off);
    // Centring needs logical units: at a pixel ratio of 2 a 16-unit icon has 32 pixels but still
    // counts as 16 here.
    const QSize size = image.deviceIndependentSize().toSize();
    const QPoint rest = option.rect.center() - QPoint(size.width() / 2, size.height() / 2);
    const look::IconLook look = !enabled          ? look::IconLook::Disabled
                                : hot && !pressed ? look::IconLook::Raised
                                                  : look::IconLook::Resting;
    look::drawFlatIcon(painter, image, rest, look, colors.color(ImageShadow), colors.color(DisabledImage));
}
