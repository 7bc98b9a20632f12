#pragma once

#include "core/color.h"

#include <korvanite_plugin.h>

#include <array>
#include <bitset>

using SQPalette = std::array<SQPaletteEntry, 256>;
static_assert(sizeof(SQPalette) == 1024);

// Colours that agree in the upper five bits of each channel share a cell.
constexpr std::size_t colorCellCount = 1 << 15;

constexpr std::size_t cellOf(SQColor color)
{
    return static_cast<std::size_t>((color.red >> 3) << 10 | (color.green >> 3) << 5 |
                                    color.blue >> 3);
}

// The darkest colour of a cell.
constexpr SQColor colorOfCell(std::size_t cell)
{
    const int bits = static_cast<int>(cell);
    return SQColor::of(bits >> 7 & 0xF8, bits >> 2 & 0xF8, bits << 3 & 0xF8);
}

// Which cells occur; how often does not matter.
using SQColorHistogram = std::bitset<colorCellCount>;

// Up to 256 cells are entered as they are, and the remaining entries are left alone. More are
// reduced by median cut.
void optimizePalette(const SQColorHistogram& histogram, SQPalette& palette);

// Maps colours to a palette, which must outlive it and stay as it is from the first look-up on.
class SQPaletteMapper {
public:
    explicit SQPaletteMapper(const SQPalette& palette) : palette(palette) {}

    // The first colour looked up in a cell answers for the whole cell. A colour far from every
    // entry gets index 0.
    std::uint8_t nearestIndex(SQColor color);

    // Floyd-Steinberg over a "BGR3" image, in place. Large errors are not passed on, which keeps
    // edges clean.
    void diffuseErrors(SQImage& image);

private:
    const SQPalette& palette;
    std::array<std::uint8_t, colorCellCount> cells{};
    SQColorHistogram cellKnown;
};
