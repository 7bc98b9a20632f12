/*
 * Holds a table of row converters, one for each supported pair of formats. A source type reads
 * pixel x of a row as an SQColor, and a store function writes that colour and returns the place
 * for the next pixel; convertRow() joins the two as template arguments, so callers make one
 * indirect call per row, not per pixel. Three same-format pairs are plain byte copies.
 * rowConverter() searches the table, and callers must check its result for null.
 */
#include "core/pixel_formats.h"

#include "core/image.h"

#include <algorithm>
#include <cstring>

namespace {

template <std::size_t bytes>
struct BgrSource {
    explicit BgrSource(const SQPixelRun& run) : row(rowOf(run.image, run.row)) {}

    SQColor operator[](std::size_t x) const
    {
        return {row[x * bytes + 2], row[x * bytes + 1], row[x * bytes]};
    }

    const std::uint8_t* row;
};

struct R555Source {
    explicit R555Source(const SQPixelRun& run) : row(rowOf(run.image, run.row)) {}

    SQColor operator[](std::size_t x) const
    {
        // The word has its low byte first, and its lower 15 bits are laid out like a cell number,
        // so colorOfCell() can decode it: 0x7C00 gives red 248. The top bit is masked away.
        return colorOfCell(row[2 * x] | row[2 * x + 1] << 8);
    }

    const std::uint8_t* row;
};

struct Lut8Source {
    explicit Lut8Source(const SQPixelRun& run)
        : row(rowOf(run.image, run.row)), palette(*run.palette)
    {
    }

    SQColor operator[](std::size_t x) const
    {
        const SQPaletteEntry& entry = palette[row[x]];
        return {entry.red, entry.green, entry.blue};
    }

    const std::uint8_t* row;
    const SQPalette& palette;
};

// What a chroma byte adds to each channel: ITU-R BT.601, full range. Green's two shares keep 16
// fractional bits until they are summed.
struct ChromaShare {
    int blueOfU, redOfV, greenOfU, greenOfV;
};

constexpr auto chromaShares = [] {
    constexpr int half = 1 << 15;
    std::array<ChromaShare, 256> shares{};
    for (int value = 0; ChromaShare & share : shares) {
        // The byte becomes an odd number from -255 to 255, in half units of chroma. A U of 255
        // gives 255 * 58065.395 + 32768, which shifted right by 16 adds 226 to blue.
        const auto x = static_cast<float>(2 * value++ - 255);
        // `half` makes the shift round to nearest. For green it sits in greenOfV alone, because
        // both shares are summed before their single shift.
        share = {static_cast<int>(x * 58065.395f + half) >> 16,
                 static_cast<int>(x * 45941.234f + half) >> 16, static_cast<int>(x * -11277.279f),
                 static_cast<int>(x * -23401.44f) + half};
    }
    return shares;
}();

// Pixels beyond the last whole block take that block's chroma; a picture without one is grey.
class Yuv9Source {
public:
    explicit Yuv9Source(const SQPixelRun& run)
    {
        const std::size_t width = run.image.width;
        const std::size_t columns = width / block;
        const std::size_t rows = run.image.height / block;
        // The planes have no row padding, so the stride is the width, not bytesPerRow.
        luma = run.image.pixels + run.row * width;
        // Without a whole block, v and u stay on the one neutral byte, and a lastColumn of 0 keeps
        // the index within it.
        if (columns == 0 || rows == 0)
            return;
        lastColumn = columns - 1;
        // V follows Y, and U follows V. A 320 x 200 picture has 80 x 50 blocks, so V starts at
        // byte 64000 and U at 68000.
        v = run.image.pixels + width * run.image.height +
            std::min(run.row / block, rows - 1) * columns;
        u = v + columns * rows;
    }

    SQColor operator[](std::size_t x) const
    {
        // At width 322 there are 80 whole blocks, so pixel 321 falls in column 80 and uses column
        // 79.
        const std::size_t column = std::min(x / block, lastColumn);
        const ChromaShare& ofU = chromaShares[u[column]];
        const ChromaShare& ofV = chromaShares[v[column]];
        const auto channel = [&](int share) { return std::clamp(luma[x] + share, 0, 255); };
        return SQColor::of(channel(ofV.redOfV), channel((ofV.greenOfV + ofU.greenOfU) >> 16),
                           channel(ofU.blueOfU));
    }

private:
    static constexpr std::size_t block = 4;
    static constexpr std::uint8_t neutral = 128;

    const std::uint8_t* luma;
    const std::uint8_t* v = &neutral;
    const std::uint8_t* u = &neutral;
    std::size_t lastColumn = 0;
};

// Each stores one pixel and returns the place of the next.
using Store = std::uint8_t* (*)(std::uint8_t*, SQColor, SQPaletteMapper*);

std::uint8_t* storeBgr3(std::uint8_t* to, SQColor color, SQPaletteMapper*)
{
    *to++ = color.blue;
    *to++ = color.green;
    *to++ = color.red;
    return to;
}

// The fourth byte is stepped over, so the target keeps what it held there.
std::uint8_t* storeKeepingFourth(std::uint8_t* to, SQColor color, SQPaletteMapper*)
{
    return storeBgr3(to, color, nullptr) + 1;
}

std::uint8_t* storeClearingFourth(std::uint8_t* to, SQColor color, SQPaletteMapper*)
{
    to[3] = 0;
    return storeKeepingFourth(to, color, nullptr);
}

std::uint8_t* storeWord(std::uint8_t* to, std::size_t word)
{
    *to++ = static_cast<std::uint8_t>(word);
    *to++ = static_cast<std::uint8_t>(word >> 8);
    return to;
}

std::uint8_t* storeR555(std::uint8_t* to, SQColor color, SQPaletteMapper*)
{
    // A cell number already has the layout of the word: red in bits 10 to 14, green in 5 to 9,
    // blue in 0 to 4.
    return storeWord(to, cellOf(color));
}

std::uint8_t* storeR565(std::uint8_t* to, SQColor color, SQPaletteMapper*)
{
    return storeWord(to, (color.red >> 3) << 11 | (color.green >> 2) << 5 | color.blue >> 3);
}

std::uint8_t* storeLut8(std::uint8_t* to, SQColor color, SQPaletteMapper* mapper)
{
    *to = mapper->nearestIndex(color);
    return to + 1;
}

template <class Source, Store store>
void convertRow(const SQPixelRun& from, std::uint8_t* to, SQPaletteMapper* mapper)
{
    const Source source(from);
    const std::size_t end = std::size_t{from.first} + from.count;
    for (std::size_t x = from.first; x < end; ++x)
        to = store(to, source[x], mapper);
}

template <std::size_t bytes>
void copyRow(const SQPixelRun& from, std::uint8_t* to, SQPaletteMapper*)
{
    std::memcpy(to, rowOf(from.image, from.row) + from.first * bytes, from.count * bytes);
}

struct Conversion {
    SQFourcc source;
    SQFourcc target;
    SQRowConverter convert;
};

using enum SQFourcc;

// The "LUT8" to "LUT8" pair goes through colours instead of copyRow, because the same index can
// mean different colours in the two palettes.
constexpr Conversion conversions[] = {
    {bgr4, bgr4, copyRow<4>},
    {bgr4, bgr3, convertRow<BgrSource<4>, storeBgr3>},
    {bgr4, r565, convertRow<BgrSource<4>, storeR565>},
    {bgr4, lut8, convertRow<BgrSource<4>, storeLut8>},
    {bgr3, bgr3, copyRow<3>},
    {bgr3, bgr4, convertRow<BgrSource<3>, storeClearingFourth>},
    {bgr3, r555, convertRow<BgrSource<3>, storeR555>},
    {bgr3, r565, convertRow<BgrSource<3>, storeR565>},
    {bgr3, lut8, convertRow<BgrSource<3>, storeLut8>},
    {r555, r555, copyRow<2>},
    {r555, r565, convertRow<R555Source, storeR565>},
    {r555, bgr3, convertRow<R555Source, storeBgr3>},
    {r555, bgr4, convertRow<R555Source, storeKeepingFourth>},
    {r555, lut8, convertRow<R555Source, storeLut8>},
    {lut8, bgr4, convertRow<Lut8Source, storeKeepingFourth>},
    {lut8, bgr3, convertRow<Lut8Source, storeBgr3>},
    {lut8, r565, convertRow<Lut8Source, storeR565>},
    {lut8, lut8, convertRow<Lut8Source, storeLut8>},
    {yuv9, bgr4, convertRow<Yuv9Source, storeKeepingFourth>},
    {yuv9, bgr3, convertRow<Yuv9Source, storeBgr3>},
    {yuv9, lut8, convertRow<Yuv9Source, storeLut8>},
};

} // namespace

std::uint32_t pixelSize(SQFourcc fourcc)
{
    switch (fourcc) {
    case lut8: return 1;
    case r555:
    case r565:
    // Two bytes per pixel are more than the "YUV9" planes fill: 320 x 200 gets 128000 bytes, and
    // the planes take 72000.
    case yuv9: return 2;
    case bgr3:
    case rgb3: return 3;
    case bgr4: break;
    }
    return 4;
}

SQRowConverter rowConverter(SQFourcc source, SQFourcc target)
{
    for (const Conversion& conversion : conversions) {
        if (conversion.source == source && conversion.target == target)
            return conversion.convert;
    }
    return nullptr;
}
