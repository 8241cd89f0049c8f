/*
 * Keeps the colours and their ranks in two arrays that share an index, and changes the ranks so
 * that they stay a permutation.
 */
#include "app/look/ColorPickerPalette.h"

#include "app/look/Hls.h"

#include <algorithm>

namespace look {

// The ranks run inwards from both ends: entry 0 has 1, entry 19 has 2, and entry 10 has 20, so it
// is the first to be replaced.
ColorPickerPalette::ColorPickerPalette()
    : m_colors{RGBRef(0, 0, 0),       RGBRef(128, 0, 0),     RGBRef(0, 128, 0),     RGBRef(128, 128, 0),
               RGBRef(0, 0, 128),     RGBRef(128, 0, 128),   RGBRef(0, 128, 128),   RGBRef(192, 192, 192),
               RGBRef(192, 220, 192), RGBRef(166, 202, 240), RGBRef(255, 251, 240), RGBRef(160, 160, 164),
               RGBRef(128, 128, 128), RGBRef(255, 0, 0),     RGBRef(0, 255, 0),     RGBRef(255, 255, 0),
               RGBRef(0, 0, 255),     RGBRef(255, 0, 255),   RGBRef(0, 255, 255),   RGBRef(255, 255, 255)}
    , m_ranks{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2}
{}

ColorPickerPalette &ColorPickerPalette::shared()
{
    static ColorPickerPalette palette;
    return palette;
}

void ColorPickerPalette::promote(int index)
{
    // Ranks 1, 2, 3 become 2, 3, 1 when the last is promoted; higher ranks stay.
    const quint8 old = m_ranks.at(index);
    for (quint8 &rank : m_ranks) {
        if (rank < old)
            ++rank;
    }
    m_ranks.at(index) = 1;
}

int ColorPickerPalette::adopt(quint32 color)
{
    auto found = std::find(m_colors.begin(), m_colors.end(), color);
    if (found == m_colors.end()) {
        // The permutation guarantees that one entry holds rank 20, so this search succeeds.
        found = m_colors.begin() + (std::find(m_ranks.begin(), m_ranks.end(), Size) - m_ranks.begin());
        *found = color;
    }
    const int index = int(found - m_colors.begin());
    promote(index);
    return index;
}

} // namespace look
