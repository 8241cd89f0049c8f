/*
 * Shows the shared palette as a grid of cells in a modal popup and returns the index of the chosen
 * entry. The click handlers record what happened in members and end the dialog; the choosing loop
 * then reads those members to return, to give up or to run the colour dialog. Cells read the
 * shared palette when they paint, so a colour adopted earlier shows up in later popups.
 */
#include "app/look/ColorPickerPopup.h"

#include "app/look/ColorPickerPalette.h"
#include "app/look/Hls.h"
#include "app/look/PopupPlacement.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionFocusRect>

namespace {

using look::ColorPickerPalette;

// The palette's layout in dialog units: 4 columns by 5 rows of cells, "Other..." below.
constexpr int Columns = 4;
// Columns start 12 units apart and a cell is 11 wide, which leaves one unit between neighbours.
constexpr QSize CellSize(11, 10);
constexpr int ColumnX[Columns] = {1, 13, 25, 37};
constexpr int RowY[ColorPickerPalette::Size / Columns] = {1, 12, 24, 36, 48};
constexpr QRect OtherRect(1, 60, 47, 11);
constexpr QSize PopupSize(49, 73);

// Dialog units to pixels for the widget's font: a quarter of the average character width
// across, an eighth of the line height down.
QRect pixels(const QWidget &widget, const QRect &units)
{
    const QFontMetrics metrics = widget.fontMetrics();
    const auto x = [&](int u) { return u * metrics.averageCharWidth() / 4; };
    const auto y = [&](int u) { return u * metrics.height() / 8; };
    // Converts the far edge as a position, not the width, so rounding does not add up across the
    // grid. With an average character width of 7, the first cell covers pixels 1 to 20 and the
    // second starts at 22.
    return QRect(QPoint(x(units.left()), y(units.top())),
                 QPoint(x(units.left() + units.width()) - 1, y(units.top() + units.height()) - 1));
}

// One cell: its palette entry's colour, in a sunken edge.
class ColorCell : public QAbstractButton
{
public:
    ColorCell(int index, QWidget *parent) : QAbstractButton(parent), m_index(index) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), fromColorRef(ColorPickerPalette::shared().color(m_index)));
        const QRect edge = rect();
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawPolyline(QPolygon({edge.bottomLeft(), edge.topLeft(), edge.topRight()}));
        painter.setPen(palette().color(QPalette::Light));
        // Drawn after the dark lines, so the light colour wins at the two corners they share.
        painter.drawPolyline(QPolygon({edge.topRight(), edge.bottomRight(), edge.bottomLeft()}));
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(2, 2, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

private:
    int m_index;
};

// One chooser for all popups; while it is empty, runColorDialog() is used.
CColorPickerPopup::ColorChooser &colorChooser()
{
    static CColorPickerPopup::ColorChooser chooser;
    return chooser;
}

std::optional<QColor> runColorDialog()
{
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

} // namespace

CColorPickerPopup::CColorPickerPopup(QWidget *owner)
    : QDialog(owner, Qt::Popup)
    , m_owner(owner)
    , m_other(new QPushButton(tr("Other..."), this))
{
    // Sizes are worked out once, from the font the popup has at this point.
    setFixedSize(pixels(*this, QRect(QPoint(), PopupSize)).size());
    for (int i = 0; i < ColorPickerPalette::Size; ++i) {
        auto *cell = new ColorCell(i, this);
        // Index 6 goes to column 2, row 1, which is (25, 12) in dialog units.
        cell->setGeometry(pixels(*this, QRect(QPoint(ColumnX[i % Columns], RowY[i / Columns]), CellSize)));
        connect(cell, &QAbstractButton::clicked, this, [this, i] { onCell(i); });
        m_cells.append(cell);
    }
    m_other->setGeometry(pixels(*this, OtherRect));
    // Otherwise Enter in the popup could press this button as the dialog's default.
    m_other->setAutoDefault(false);
    connect(m_other, &QAbstractButton::clicked, this, &CColorPickerPopup::onOther);
}

QAbstractButton *CColorPickerPopup::cell(int index) const
{
    return m_cells.at(index);
}

QAbstractButton *CColorPickerPopup::otherButton() const
{
    return m_other;
}

void CColorPickerPopup::setColorChooser(ColorChooser chooser)
{
    colorChooser() = std::move(chooser);
}

int CColorPickerPopup::choose()
{
    // In global coordinates, as move() on a top-level window needs; it also stands in for the
    // screen area if there is no screen.
    const QRect button(m_owner->mapToGlobal(QPoint()), m_owner->size());
    const QScreen *screen = m_owner->screen();
    move(look::placePopup(button, size(), screen ? screen->availableGeometry() : button));
    // A popup closes when another window opens, so the colour dialog runs between two
    // openings of the palette: after a cancel the palette opens again where it was.
    for (;;) {
        // Both members are reset for each round, since a cancelled colour dialog leaves the
        // request flag set from the round before.
        m_selected = -1;
        m_wantsOther = false;
        const bool chosen = exec() == Accepted;
        // Choosing "Other..." also rejects the dialog, so the flag and not the result tells it
        // from a dismissal, which returns -1.
        if (!m_wantsOther)
            return chosen ? m_selected : -1;
        // An adopted colour may replace a palette entry, so its index is returned at once; no
        // colour means another round.
        if (const std::optional<QColor> color = colorChooser() ? colorChooser()() : runColorDialog())
            return ColorPickerPalette::shared().adopt(toColorRef(*color));
    }
}

void CColorPickerPopup::onCell(int index)
{
    // Only the order of use changes here; the entry keeps its index and its colour.
    ColorPickerPalette::shared().promote(index);
    m_selected = index;
    accept();
}

void CColorPickerPopup::onOther()
{
    // Set before reject(), so that choose() finds it when exec() returns.
    m_wantsOther = true;
    reject();
}
