#pragma once

#include <QColor>
#include <QPalette>

namespace look {

// A colour of the flat look: a palette colour moved in lightness and saturation (percent);
// with both 0, the palette colour itself.
struct Shade
{
    QPalette::ColorRole role;
    int lightness = 0;
    int saturation = 0;
};

// Derives the flat look's colours from the palette at the moment of painting, so the look
// follows the desktop's colour scheme. The shades were made for a light scheme, where
// "lighter" means towards the background; on a dark scheme (text lighter than the button
// face) lightness moves the other way, so text stays readable on every derived fill.
class FlatPalette
{
public:
    explicit FlatPalette(const QPalette &palette);

    QColor color(const Shade &shade) const;
    QColor color(QPalette::ColorRole role) const { return m_palette.color(role); }
    bool isDark() const;

private:
    const QPalette &m_palette;
};

} // namespace look
