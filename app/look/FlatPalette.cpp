/*
 * Turns a shade into a colour by adjusting a palette colour in HLS. The palette is held by
 * reference and must outlive the object.
 */
#include "app/look/FlatPalette.h"

#include "app/look/Hls.h"

namespace look {

namespace {

int hlsLightness(const QColor &color)
{
    return (ColorToHLS(toColorRef(color)) >> 8) & 0xff;
}

} // namespace

FlatPalette::FlatPalette(const QPalette &palette) : m_palette(palette) {}

bool FlatPalette::isDark() const
{
    return hlsLightness(m_palette.color(QPalette::Button)) < hlsLightness(m_palette.color(QPalette::ButtonText));
}

QColor FlatPalette::color(const Shade &shade) const
{
    // Skips the HLS conversion, so an unshaded role comes back exactly as the palette has it.
    if (shade.lightness == 0 && shade.saturation == 0)
        return m_palette.color(shade.role);
    // On a dark scheme a change of 20 becomes -20; saturation is never reversed.
    const int lightness = isDark() ? -shade.lightness : shade.lightness;
    return AdjustColorHLS(m_palette.color(shade.role), lightness, shade.saturation);
}

} // namespace look
