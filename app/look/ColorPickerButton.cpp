/*
 * Paints a push button with a colour swatch, a divider and a drop-down arrow, and lets a click
 * change the colour through the popup. The popup hands back a palette index, which is turned into
 * a colour and stored; the next paint shows it. The drawing is pixel arithmetic from the four
 * edges of the widget, so a shift of those edges moves what is drawn after it.
 */
#include "app/look/ColorPickerButton.h"

#include "app/look/ColorPickerPalette.h"
#include "app/look/ColorPickerPopup.h"
#include "app/look/DrawingHelpers.h"
#include "app/look/Hls.h"

#include <QPainter>

namespace {

// Draws as a pen that moves: each line starts where the last ended and stops one pixel short
// of its end, so corners are not drawn twice.
class Stroke
{
public:
    Stroke(QPainter &painter, QPoint from) : m_painter(painter), m_at(from) {}

    Stroke &to(QPoint end, const QColor &color)
    {
        // The sign of the movement on each axis. From (0, 19) to (99, 19) it is (1, 0), so the
        // line stops at (98, 19).
        const QPoint step((end.x() > m_at.x()) - (end.x() < m_at.x()), (end.y() > m_at.y()) - (end.y() < m_at.y()));
        if (step != QPoint()) {
            CPenSelector pen(m_painter, color);
            m_painter.drawLine(m_at, end - step);
        }
        // Moves to the full end, so the pixel left out becomes the first of the next line and
        // takes that line's colour.
        m_at = end;
        return *this;
    }

private:
    QPainter &m_painter;
    QPoint m_at;
};

} // namespace

CColorPickerButton::CColorPickerButton(QWidget *parent) : QAbstractButton(parent), m_color(RGBRef(255, 255, 255))
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &CColorPickerButton::openPalette);
}

void CColorPickerButton::setColor(quint32 color)
{
    m_color = color;
    update();
}

QSize CColorPickerButton::sizeHint() const
{
    // A font height of 16 gives 48 by 24 pixels.
    return QSize(fontMetrics().height() * 3, fontMetrics().height() + 8);
}

void CColorPickerButton::openPalette()
{
    // Blocks until the popup is done; a negative result means nothing was chosen and the colour
    // stays.
    const int chosen = CColorPickerPopup(this).choose();
    if (chosen >= 0)
        setColor(look::ColorPickerPalette::shared().color(chosen));
}

// The classic raised button in the scheme's 3D colours: dark shadow outside, shadow inside,
// light on the lit sides.
void CColorPickerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colors = palette();
    const QColor outer = colors.color(QPalette::Shadow);
    const QColor inner = colors.color(QPalette::Dark);
    const QColor light = colors.color(QPalette::Light);
    // r and b lie one past the last pixel, so r - 1 is the last column.
    int l = 0, t = 0, r = width(), b = height();
    painter.fillRect(rect(), colors.color(QPalette::Button));
    if (!isDown()) {
        Stroke(painter, {l, b - 1}).to({r - 1, b - 1}, outer).to({r - 1, t}, outer);
        Stroke(painter, {l + 1, b - 2})
            .to({r - 2, b - 2}, inner)
            .to({r - 2, t + 1}, inner)
            .to({l + 1, t + 1}, light)
            .to({l + 1, b - 2}, light);
    } else {
        Stroke(painter, {l, b - 1}).to({l, t}, inner).to({r - 1, t}, inner);
        Stroke(painter, {r - 1, t - 1}).to({r - 1, b - 1}, light).to({l + 1, b - 1}, light);
        Stroke(painter, {l + 1, b - 2}).to({l + 1, t + 1}, outer).to({r - 2, t + 1}, outer);
        // Moves the divider, arrow, swatch and focus dots one pixel right and down, for the
        // pressed look.
        ++l, ++t, ++r, ++b;
    }
    Stroke(painter, {r - 10, t + 4}).to({r - 10, b - 4}, light);
    Stroke(painter, {r - 11, t + 4}).to({r - 11, b - 4}, inner);

    const int m = b / 2;
    const QColor arrow = isEnabled() ? colors.color(QPalette::ButtonText) : inner;
    // With the last pixel left out, this row covers r - 4 to r - 8 (5 pixels), the next r - 5 to r
    // - 7 (3), and the tip is at r - 6.
    Stroke(painter, {r - 4, m - 1}).to({r - 9, m - 1}, arrow);
    Stroke(painter, {r - 5, m}).to({r - 8, m}, arrow);
    if (isEnabled()) {
        painter.setPen(arrow);
        painter.drawPoint(r - 6, m + 1);
        CPenSelector pen(painter, colors.color(QPalette::ButtonText));
        CBrushSelector brush(painter, fromColorRef(m_color));
        // drawRect() outlines one pixel beyond the given size, so the frame's right side falls on
        // r - 16 and its bottom on b - 5.
        painter.drawRect(QRect(l + 5, t + 4, (r - 16) - (l + 5), (b - 5) - (t + 4)));
    } else {
        // Disabled, the swatch is left out and a light diagonal along the arrow's right side makes
        // it look etched.
        painter.setPen(light);
        painter.drawPoints(QPolygon({QPoint(r - 4, m - 1), QPoint(r - 5, m), QPoint(r - 6, m + 1)}));
    }

    if (hasFocus()) {
        painter.setPen(colors.color(QPalette::ButtonText));
        // Steps of two give the dotted focus frame.
        for (int x = l + 3; x < r - 4; x += 2)
            painter.drawPoints(QPolygon({QPoint(x, t + 3), QPoint(x, b - 4)}));
        for (int y = t + 3; y < b - 4; y += 2)
            painter.drawPoints(QPolygon({QPoint(l + 3, y), QPoint(r - 4, y)}));
    }
}
