#pragma once

#include <QColor>
#include <QtGlobal>

// Colours in the HLS model, the transform every colour of the flat look is derived through.
// A colour reference is 0x00BBGGRR; a packed HLS value is laid out the same way with hue in
// byte 0 (0-255 for 0-360 degrees), lightness in byte 1 and saturation in byte 2.

quint32 ColorToHLS(quint32 colorRef);
quint32 HLSToColor(quint32 hls);
// One colour component (a byte) for the levels m1 and m2 at the hue in degrees.
quint8 HueToColorByte(float m1, float m2, float hue);
// Moves lightness and saturation by percentages (-100 to 100): a positive one goes that share
// of the way to the top, a negative one that share of the way to zero.
quint32 AdjustColorHLS(quint32 colorRef, int lightnessPercent, int saturationPercent);
QColor AdjustColorHLS(const QColor &color, int lightnessPercent, int saturationPercent);

constexpr quint32 RGBRef(int r, int g, int b)
{
    return quint32(r & 0xff) | quint32(g & 0xff) << 8 | quint32(b & 0xff) << 16;
}
quint32 toColorRef(const QColor &color);
QColor fromColorRef(quint32 colorRef);
