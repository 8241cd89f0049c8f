/*
 * Changes a painter's pen, brush or font weight for the length of a scope, and draws icons in
 * their flat states. The selectors hold a reference to the painter, so they must end before it
 * does, and nested ones undo their changes in reverse order. drawFlatIcon chooses between the
 * plain icon and the two silhouette functions, which build a recoloured copy and leave the icon
 * itself alone.
 */
#include "app/look/DrawingHelpers.h"

#include <QPainter>

CPenSelector::CPenSelector(QPainter &painter, const QColor &color) : m_painter(painter), m_previous(painter.pen())
{
    SetColor(color);
}

CPenSelector::~CPenSelector()
{
    m_painter.setPen(m_previous);
}

void CPenSelector::SetColor(const QColor &color)
{
    m_painter.setPen(QPen(color, 1, Qt::SolidLine));
}

QColor CPenSelector::GetColor() const
{
    return m_painter.pen().color();
}

CBrushSelector::CBrushSelector(QPainter &painter, std::optional<QColor> color)
    : m_painter(painter)
    , m_previous(painter.brush())
{
    SetColor(color);
}

CBrushSelector::~CBrushSelector()
{
    m_painter.setBrush(m_previous);
}

void CBrushSelector::SetColor(std::optional<QColor> color)
{
    m_painter.setBrush(color ? QBrush(*color) : QBrush(Qt::NoBrush));
}

CFontWeightSelector::CFontWeightSelector(QPainter &painter, bool bold) : m_painter(painter)
{
    const QFont font = painter.font();
    // Only the exact weight Bold counts as bold, so a semi-bold font stays as it is when bold is
    // false. Returning here leaves m_previous empty, which tells the destructor to restore
    // nothing.
    if (bold == (font.weight() == QFont::Bold))
        return;
    m_previous = font;
    QFont changed = font;
    changed.setWeight(bold ? QFont::Bold : QFont::Normal);
    painter.setFont(changed);
}

CFontWeightSelector::~CFontWeightSelector()
{
    if (m_previous)
        m_painter.setFont(*m_previous);
}

namespace look {

QPixmap silhouette(const QPixmap &icon, const QColor &color)
{
    QPixmap shape(icon.size());
    // Set before painting starts, so that the painter works in the icon's logical pixels.
    shape.setDevicePixelRatio(icon.devicePixelRatio());
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    painter.drawPixmap(0, 0, icon);
    // SourceIn keeps the alpha already painted and replaces the colour, so soft edges stay soft.
    // The fill is in logical pixels: 32 device pixels at ratio 2 need 16.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(), icon.deviceIndependentSize().toSize()), color);
    return shape;
}

QPixmap inkSilhouette(const QPixmap &icon, const QColor &color)
{
    // Grey levels at or above this count as fill.
    constexpr int LightFill = 160;
    // Without premultiplied alpha, the grey test sees a pixel's real colour however transparent it
    // is.
    QImage ink = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb solid = color.rgb();
    for (int y = 0; y < ink.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(ink.scanLine(y));
        for (int x = 0; x < ink.width(); ++x) {
            // Grey 100 keeps its alpha, grey 200 becomes fully transparent.
            const int alpha = qGray(line[x]) < LightFill ? qAlpha(line[x]) : 0;
            line[x] = qRgba(qRed(solid), qGreen(solid), qBlue(solid), alpha);
        }
    }
    QPixmap result = QPixmap::fromImage(ink.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    result.setDevicePixelRatio(icon.devicePixelRatio());
    return result;
}

void drawFlatIcon(QPainter &painter, const QPixmap &icon, QPoint rest, IconLook look, const QColor &shadow,
                  const QColor &disabled)
{
    switch (look) {
    case IconLook::Disabled: painter.drawPixmap(rest, inkSilhouette(icon, disabled)); break;
    case IconLook::Raised:
        // The shadow goes first so that the icon covers it. With rest at (3, 3) the shadow lands
        // at (4, 4) and the icon at (2, 2).
        painter.drawPixmap(rest + QPoint(1, 1), silhouette(icon, shadow));
        painter.drawPixmap(rest - QPoint(1, 1), icon);
        break;
    case IconLook::Resting: painter.drawPixmap(rest, icon); break;
    }
}

} // namespace look
