#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPixmap>
#include <optional>

class QPainter;

// Scoped painter state for the flat look: each selector puts its pen, brush or font weight
// into the painter and gives the previous one back when it ends. Painting off-screen needs no
// helper here: Qt's backing store already paints a widget in memory and shows it at once.

class CPenSelector
{
public:
    // A solid pen one pixel wide.
    CPenSelector(QPainter &painter, const QColor &color);
    ~CPenSelector();
    CPenSelector(const CPenSelector &) = delete;
    CPenSelector &operator=(const CPenSelector &) = delete;

    void SetColor(const QColor &color);
    QColor GetColor() const;

private:
    QPainter &m_painter;
    QPen m_previous;
};

class CBrushSelector
{
public:
    // No colour: a hollow brush, so shapes get only their outline.
    CBrushSelector(QPainter &painter, std::optional<QColor> color);
    ~CBrushSelector();
    CBrushSelector(const CBrushSelector &) = delete;
    CBrushSelector &operator=(const CBrushSelector &) = delete;

    void SetColor(std::optional<QColor> color);

private:
    QPainter &m_painter;
    QBrush m_previous;
};

class CFontWeightSelector
{
public:
    // Changes the painter's font only when its weight is not already the one asked for.
    CFontWeightSelector(QPainter &painter, bool bold);
    ~CFontWeightSelector();
    CFontWeightSelector(const CFontWeightSelector &) = delete;
    CFontWeightSelector &operator=(const CFontWeightSelector &) = delete;

private:
    QPainter &m_painter;
    std::optional<QFont> m_previous;
};

namespace look {

// How a button or menu image is shown: resting, raised a pixel above a shadow while the
// mouse is over it, or, disabled, only as a one-colour silhouette.
enum class IconLook { Resting, Raised, Disabled };

// The icon's shape filled with one colour: the shadow under a raised image.
QPixmap silhouette(const QPixmap &icon, const QColor &color);
// The icon's dark parts (outlines, glyphs) in one colour, its light fills left out: what a
// disabled image shows, so that a filled shape still reads as itself.
QPixmap inkSilhouette(const QPixmap &icon, const QColor &color);
// rest: the icon's top-left corner when it rests.
void drawFlatIcon(QPainter &painter, const QPixmap &icon, QPoint rest, IconLook look, const QColor &shadow,
                  const QColor &disabled);

} // namespace look
