/*
 * Converts colours between packed RGB and packed HLS and shifts lightness and saturation by
 * percentages. AdjustColorHLS runs the whole path: ColorToHLS, a shift of the two bytes, then
 * HLSToColor, while the hue byte passes through unchanged. Each step stores bytes, so a round trip
 * can lose a little to truncation. The QColor overload wraps the same path and returns an opaque
 * colour.
 */
#include "app/look/Hls.h"

#include <algorithm>

namespace {

constexpr quint8 red(quint32 c)
{
    return c & 0xff;
}
constexpr quint8 green(quint32 c)
{
    return (c >> 8) & 0xff;
}
constexpr quint8 blue(quint32 c)
{
    return (c >> 16) & 0xff;
}

// Truncates toward zero; float rounding may stray a hair outside 0-255.
quint8 toByte(float value)
{
    return quint8(std::clamp(int(value), 0, 255));
}

// With the percentage clamped, a byte cannot leave 0-255: 100 moved by 50 gives 100 + 155 * 50 /
// 100 = 177, and moved by -50 gives 50.
int adjustByte(int value, int percent)
{
    percent = std::clamp(percent, -100, 100);
    if (percent > 0)
        return value + (255 - value) * percent / 100;
    if (percent < 0)
        return value * (percent + 100) / 100;
    return value;
}

} // namespace

quint32 ColorToHLS(quint32 colorRef)
{
    const float r = red(colorRef);
    const float g = green(colorRef);
    const float b = blue(colorRef);
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float lightness = (max + min) / 510.0f;
    float hue = 0;
    float saturation = 0;
    // Greys keep hue and saturation at zero; this also avoids dividing by a zero delta.
    if (max != min) {
        const float delta = max - min;
        const float sum = max + min;
        saturation = lightness <= 0.5f ? delta / sum : delta / (510.0f - sum);
        const float rc = (max - r) / delta;
        const float gc = (max - g) / delta;
        const float bc = (max - b) / delta;
        // The largest channel picks the base angle. Red uses 6 rather than 0 so the result stays
        // positive (300 to 420) before the fold below.
        if (r == max)
            hue = (6 + bc - gc) * 60;
        else if (g == max)
            hue = (2 + rc - bc) * 60;
        else
            hue = (4 + gc - rc) * 60;
        if (hue > 360)
            hue -= 360;
    }
    return RGBRef(toByte(hue * 255 / 360), toByte(lightness * 255), toByte(saturation * 255));
}

quint8 HueToColorByte(float m1, float m2, float hue)
{
    // One turn is enough, since HLSToColor passes hues between -120 and 480.
    if (hue > 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    // The lower level stands for hues from 240 up, which no branch below handles.
    float value = m1;
    if (hue < 60)
        value = m1 + (m2 - m1) * hue / 60;
    else if (hue < 180)
        value = m2;
    else if (hue < 240)
        value = m1 + (m2 - m1) * (240 - hue) / 60;
    return toByte(value * 255);
}

quint32 HLSToColor(quint32 hls)
{
    const int lightnessByte = green(hls);
    // The ends are exact: truncation would otherwise turn full lightness into 254 in places.
    if (lightnessByte == 255)
        return RGBRef(255, 255, 255);
    if (lightnessByte == 0)
        return RGBRef(0, 0, 0);
    const float hue = red(hls) * 360.0f / 255.0f;
    const float lightness = lightnessByte / 255.0f;
    const float saturation = blue(hls) / 255.0f;
    if (saturation == 0)
        return RGBRef(lightnessByte, lightnessByte, lightnessByte);
    // m2 and m1 are the highest and lowest channel levels, with lightness midway: lightness 0.5 at
    // full saturation gives 1 and 0.
    const float m2 =
        lightness <= 0.5f ? lightness * saturation + lightness : lightness + saturation - lightness * saturation;
    const float m1 = 2 * lightness - m2;
    return RGBRef(HueToColorByte(m1, m2, hue + 120), HueToColorByte(m1, m2, hue), HueToColorByte(m1, m2, hue - 120));
}

quint32 AdjustColorHLS(quint32 colorRef, int lightnessPercent, int saturationPercent)
{
    const quint32 hls = ColorToHLS(colorRef);
    return HLSToColor(
        RGBRef(red(hls), adjustByte(green(hls), lightnessPercent), adjustByte(blue(hls), saturationPercent)));
}

QColor AdjustColorHLS(const QColor &color, int lightnessPercent, int saturationPercent)
{
    return fromColorRef(AdjustColorHLS(toColorRef(color), lightnessPercent, saturationPercent));
}

quint32 toColorRef(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return RGBRef(rgb.red(), rgb.green(), rgb.blue());
}

QColor fromColorRef(quint32 colorRef)
{
    return QColor(red(colorRef), green(colorRef), blue(colorRef));
}
