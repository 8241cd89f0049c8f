#pragma once

#include <QtGlobal>
#include <array>

namespace look {

// The colour picker's 20 colours and the order in which they were last chosen, shared by
// every picker of the program for as long as it runs. Colours are 0x00BBGGRR.
class ColorPickerPalette
{
public:
    static constexpr int Size = 20;

    // The system palette's 20 static colours with their first ranks.
    ColorPickerPalette();
    static ColorPickerPalette &shared();

    quint32 color(int index) const { return m_colors.at(index); }
    // 1: chosen most recently, 20: least recently; always a permutation of 1 to 20.
    int rank(int index) const { return m_ranks.at(index); }

    // The entry becomes the most recent; the ones more recent than it move down by one.
    void promote(int index);
    // A colour from the colour dialog: the first entry showing it, else the least recently
    // used entry, which takes it. The entry is promoted; returns its index.
    int adopt(quint32 color);

private:
    std::array<quint32, Size> m_colors;
    std::array<quint8, Size> m_ranks;
};

} // namespace look
