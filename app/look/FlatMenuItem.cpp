/*
 * Measures and paints one popup menu item from the option the menu hands to the style. Draw saves
 * the painter, sets the item's font and calls drawContents, which lays down the background and
 * then adds text, check box, image or check mark, and submenu arrow on top. Each step takes its
 * colours from the option's palette through FlatPalette, so nothing is cached between paints. The
 * text widths use the same bold rule for the default item as the painting does, which keeps
 * measured and drawn sizes in step.
 */
#include "app/look/FlatMenuItem.h"

#include "app/look/DrawingHelpers.h"
#include "app/look/FlatPalette.h"
#include "app/look/MenuText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

using look::Shade;

// Each shade names a palette role, then a lightness and a saturation change in percent.
// FlatPalette reverses the lightness change on dark schemes, so the signs here are written for a
// light one.
const Shade IconColumn{QPalette::Button, 20};
const Shade TextArea{QPalette::Button, 75};
const Shade Outline{QPalette::Highlight};
const Shade SelectionFill{QPalette::Highlight, 70, -100};
const Shade DisabledFill{QPalette::Button, 73};
const Shade Separator{QPalette::Button, -18};
const Shade Text{QPalette::WindowText};
const Shade DisabledText{QPalette::Button, -18};
const Shade SelectedCheckFill{QPalette::Highlight, 50, -50};
const Shade CheckFill{QPalette::Highlight, 70, -57};
const Shade IconShadow{QPalette::Highlight, 50, -66};
const Shade DisabledIcon{QPalette::Button, -27};

constexpr int IconColumnWidth = 22;
// TextLeft and ShortcutRightMargin add up to 42, the ItemChrome that CFlatMenu::OnMeasureItem adds
// to the text width. Change them together, or labels and shortcuts no longer fit the measured
// width.
constexpr int TextLeft = 30;
constexpr int ShortcutRightMargin = 12;
constexpr int IconSize = 16;

} // namespace

// Keeps a reference to the option, not a copy, so the item must not outlive it.
CFlatMenuItem::CFlatMenuItem(const QStyleOptionMenuItem &option, bool underlineMnemonics)
    : m_option(option)
    , m_underlineMnemonics(underlineMnemonics)
{}

bool CFlatMenuItem::IsSeparator() const
{
    return m_option.menuItemType == QStyleOptionMenuItem::Separator;
}

bool CFlatMenuItem::IsChecked() const
{
    return m_option.checkType != QStyleOptionMenuItem::NotCheckable && m_option.checked;
}

bool CFlatMenuItem::IsDisabled() const
{
    return !(m_option.state & QStyle::State_Enabled);
}

bool CFlatMenuItem::IsDefault() const
{
    return m_option.menuItemType == QStyleOptionMenuItem::DefaultItem;
}

bool CFlatMenuItem::HasSubmenu() const
{
    return m_option.menuItemType == QStyleOptionMenuItem::SubMenu;
}

QString CFlatMenuItem::GetText() const
{
    return IsSeparator() ? QString() : look::captionLabel(m_option.text);
}

QString CFlatMenuItem::GetShortcut() const
{
    return IsSeparator() ? QString() : look::captionShortcut(m_option.text);
}

QFont CFlatMenuItem::itemFont() const
{
    QFont font = m_option.font;
    // Only the weight changes; family and size stay those of the menu's font.
    if (IsDefault())
        font.setWeight(QFont::Bold);
    return font;
}

int CFlatMenuItem::widthOf(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    // The menu hands over the metrics of the item's font; the default item's bold face differs.
    return IsDefault() ? QFontMetrics(itemFont()).horizontalAdvance(text)
                       : m_option.fontMetrics.horizontalAdvance(text);
}

int CFlatMenuItem::GetTextWidth() const
{
    // Measures the label as shown rather than the raw text with its marker.
    return widthOf(look::shownLabel(GetText()));
}

int CFlatMenuItem::GetShortcutWidth() const
{
    return widthOf(GetShortcut());
}

void CFlatMenuItem::Draw(QPainter &painter, const QRect &rect, bool selected) const
{
    // Needed besides the selectors, because the font set here and the pen set in drawCheckMark are
    // not put back by anything else.
    painter.save();
    painter.setFont(m_option.font);
    drawContents(painter, rect, selected);
    painter.restore();
}

void CFlatMenuItem::drawContents(QPainter &painter, const QRect &rect, bool selected) const
{
    const look::FlatPalette colors(m_option.palette);
    // The background fills the whole item, so it has to come before everything else. A separator
    // then gets only its line, starting where the labels start.
    drawBackground(painter, rect, selected);
    if (IsSeparator()) {
        const int y = rect.top() + rect.height() / 2;
        CPenSelector pen(painter, colors.color(Separator));
        painter.drawLine(rect.left() + TextLeft, y, rect.right() - 1, y);
        return;
    }
    if (!GetText().isEmpty())
        drawText(painter, rect);
    // The box is drawn before the image, so a checked item with an icon shows the icon inside the
    // frame. The check mark appears only when there is no icon to carry the state.
    if (IsChecked())
        drawCheckBox(painter, rect, selected);
    if (!m_option.icon.isNull())
        drawImage(painter, rect, selected);
    else if (IsChecked())
        drawCheckMark(painter, rect);
    if (HasSubmenu())
        drawSubmenuArrow(painter, rect);
}

void CFlatMenuItem::drawText(QPainter &painter, const QRect &rect) const
{
    const look::FlatPalette colors(m_option.palette);
    CPenSelector pen(painter, colors.color(IsDisabled() ? DisabledText : Text));
    // Starts from the font that Draw has set, and gives it back when the text is done.
    CFontWeightSelector weight(painter, IsDefault());
    const int mnemonics = m_underlineMnemonics ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    QRect textRect(rect.left() + TextLeft, rect.top(), rect.width() - TextLeft, rect.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | mnemonics, GetText());
    if (!GetShortcut().isEmpty()) {
        // Label and shortcut share one rectangle and differ only in alignment. For an item 200
        // pixels wide at left 0 it spans 30 to 199, and the shortcut then ends at 187.
        textRect.setRight(textRect.right() - ShortcutRightMargin);
        painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, GetShortcut());
    }
}

void CFlatMenuItem::DrawMenuBackground(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    painter.fillRect(rect, look::FlatPalette(palette).color(TextArea));
}

void CFlatMenuItem::drawBackground(QPainter &painter, const QRect &rect, bool selected) const
{
    const look::FlatPalette colors(m_option.palette);
    // A selected item gets one framed fill over its full width, without the separate icon column.
    // A disabled one can be selected too, but with a paler fill of its own.
    if (selected) {
        CPenSelector pen(painter, colors.color(Outline));
        CBrushSelector brush(painter, colors.color(IsDisabled() ? DisabledFill : SelectionFill));
        // A one-pixel outline reaches one pixel beyond the rectangle's size, so 99 by 19 covers an
        // item of 100 by 20.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    QRect column = rect;
    column.setWidth(IconColumnWidth);
    painter.fillRect(column, colors.color(IconColumn));
    painter.fillRect(rect.adjusted(IconColumnWidth, 0, 0, 0), colors.color(TextArea));
}

void CFlatMenuItem::drawCheckBox(QPainter &painter, const QRect &rect, bool selected) const
{
    const look::FlatPalette colors(m_option.palette);
    // Being disabled outweighs being selected, as in drawBackground.
    const Shade fill = IsDisabled() ? DisabledFill : selected ? SelectedCheckFill : CheckFill;
    CPenSelector pen(painter, colors.color(Outline));
    CBrushSelector brush(painter, colors.color(fill));
    // From (left + 1, top + 1) to (left + 20, bottom - 1), the far edges outside.
    painter.drawRect(QRect(rect.left() + 1, rect.top() + 1, 18, rect.height() - 3));
}

void CFlatMenuItem::drawImage(QPainter &painter, const QRect &rect, bool selected) const
{
    const look::FlatPalette colors(m_option.palette);
    // Asks for the Normal mode even when the item is disabled, since drawFlatIcon makes the
    // disabled look itself. The device pixel ratio keeps the image sharp on scaled displays.
    const QPixmap image = m_option.icon.pixmap(QSize(IconSize, IconSize), painter.device()->devicePixelRatio(),
                                               QIcon::Normal, IsChecked() ? QIcon::On : QIcon::Off);
    // A checked image stays at rest under the mouse, so it does not move within its box.
    const look::IconLook look = IsDisabled()               ? look::IconLook::Disabled
                                : selected && !IsChecked() ? look::IconLook::Raised
                                                           : look::IconLook::Resting;
    // An offset of 3 centres the 16 pixels in the column of 22. Raised, the icon starts at 2 and
    // its shadow ends at 19, both still inside the column.
    look::drawFlatIcon(painter, image, rect.topLeft() + QPoint(3, 3), look, colors.color(IconShadow),
                       colors.color(DisabledIcon));
}

void CFlatMenuItem::drawCheckMark(QPainter &painter, const QRect &rect) const
{
    const look::FlatPalette colors(m_option.palette);
    // The mark runs from 6 to 14 pixels right of the item's left edge, within the check box.
    const int x = rect.left() + 6;
    const int y = rect.top() + rect.height() / 2;
    painter.setPen(QPen(colors.color(IsDisabled() ? DisabledText : Text), 2));
    painter.drawPolyline(QPolygon({QPoint(x, y), QPoint(x + 3, y + 3), QPoint(x + 8, y - 3)}));
}

void CFlatMenuItem::drawSubmenuArrow(QPainter &painter, const QRect &rect) const
{
    const look::FlatPalette colors(m_option.palette);
    CPenSelector pen(painter, colors.color(IsDisabled() ? DisabledText : Text));
    // Columns of 7, 5, 3 and 1 pixels, pointing right.
    const int x = rect.right() - 9;
    const int y = rect.top() + rect.height() / 2;
    // Each step trims one pixel at both ends: y - 3 to y + 3 first, y alone last. The arrow starts
    // 9 pixels before the right edge, clear of a shortcut, which ends 12 before it.
    for (int i = 0; i < 4; ++i)
        painter.drawLine(x + i, y - 3 + i, x + i, y + 3 - i);
}
