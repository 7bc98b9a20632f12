/*
 * Builds a palette from the colours that occur and maps pixels to it. optimizePalette() turns
 * histogram cells into colours and, when they outnumber the entries, has medianCut() split them
 * recursively into one box per entry. SQPaletteMapper finds the nearest entry by linear search and
 * remembers the answer per cell; diffuseErrors() uses the same look-up and spreads small errors
 * over pixels not yet visited.
 */
#include "core/palette_quantizer.h"

#include "core/image.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

constexpr int farthestSquaredDistance = 140 * 140;
constexpr int largestDiffusedError = 32;
constexpr std::size_t pixelBytes = 3;

using Box = std::span<SQColor>;
using Channel = std::uint8_t SQColor::*;

int rangeOf(Box box, Channel channel)
{
    const auto [lowest, highest] = std::ranges::minmax(box, {}, channel);
    return highest.*channel - lowest.*channel;
}

Channel channelToCut(Box box)
{
    const int red = rangeOf(box, &SQColor::red);
    const int green = rangeOf(box, &SQColor::green);
    const int blue = rangeOf(box, &SQColor::blue);
    if (green > red && green > blue)
        return &SQColor::green;
    if (blue > red && blue > green)
        return &SQColor::blue;
    return &SQColor::red;
}

std::uint8_t averageOf(Box box, Channel channel)
{
    std::size_t sum = 0;
    for (const SQColor& color : box)
        sum += color.*channel;
    return static_cast<std::uint8_t>(sum / box.size());
}

// There are more colours than entries and every pass halves every box, so none runs empty.
void medianCut(Box colors, std::span<SQPaletteEntry> entries)
{
    if (entries.size() == 1) {
        entries[0].red = averageOf(colors, &SQColor::red);
        entries[0].green = averageOf(colors, &SQColor::green);
        entries[0].blue = averageOf(colors, &SQColor::blue);
        return;
    }
    // Sorted by the widest channel, the colours can be cut in the middle into a low and a high
    // half. The boxes are views of one array, so this reorders the caller's colours.
    std::ranges::stable_sort(colors, {}, channelToCut(colors));
    // An odd count leaves the extra colour in the lower box: 257 colours for 256 entries split
    // into 129 and 128. The entry count must be a power of two for the halving to end at 1.
    const std::size_t upper = colors.size() / 2;
    medianCut(colors.first(colors.size() - upper), entries.first(entries.size() / 2));
    medianCut(colors.last(upper), entries.last(entries.size() / 2));
}

// Blue, green, red.
using Error = std::array<int, pixelBytes>;

Error errorOf(SQColor color, SQPaletteEntry entry)
{
    return {color.blue - entry.blue, color.green - entry.green, color.red - entry.red};
}

std::uint8_t search(const SQPalette& palette, SQColor color)
{
    // An entry must be closer than 140 to be taken; with none that near, result stays 0. The loop
    // stops at an exact match, and of equally near entries the first wins.
    int best = farthestSquaredDistance;
    std::size_t result = 0;
    for (std::size_t i = 0; i < palette.size() && best > 0; ++i) {
        const auto [blue, green, red] = errorOf(color, palette[i]);
        const int distance = blue * blue + green * green + red * red;
        if (distance < best) {
            best = distance;
            result = i;
        }
    }
    return static_cast<std::uint8_t>(result);
}

bool isDiffused(const Error& error)
{
    // Errors from -31 to 32 pass; one channel outside that range holds back the whole pixel's
    // error.
    return std::ranges::all_of(error, [](int value) {
        return value > -largestDiffusedError && value <= largestDiffusedError;
    });
}

// A pixel that would leave the range in any channel stays as it is.
void addError(std::uint8_t* pixel, const Error& error, int sixteenths)
{
    std::array<std::uint8_t, pixelBytes> changed{};
    for (std::size_t i = 0; i < pixelBytes; ++i) {
        // The division truncates towards zero: an error of 10 with 7 sixteenths adds 4, and -10
        // takes 4 away.
        const int value = pixel[i] + error[i] * sixteenths / 16;
        if (value < 0 || value > UINT8_MAX)
            return;
        changed[i] = static_cast<std::uint8_t>(value);
    }
    // Written only after all three channels have fitted, so no pixel is left half changed.
    std::ranges::copy(changed, pixel);
}

void passOn(const Error& error, SQImage& image, std::uint32_t x, std::uint32_t y)
{
    struct Neighbour {
        int right, down, sixteenths;
    };
    static constexpr Neighbour neighbours[] = {{1, 0, 7}, {0, 1, 5}, {1, 1, 1}, {-1, 1, 3}};
    for (const Neighbour& neighbour : neighbours) {
        // Signed, so that the left neighbour of column 0 becomes -1 and is skipped instead of
        // wrapping.
        const std::int64_t column = std::int64_t{x} + neighbour.right;
        const std::uint32_t row = y + neighbour.down;
        if (column >= 0 && column < image.width && row < image.height)
            addError(rowOf(image, row) + column * pixelBytes, error, neighbour.sixteenths);
    }
}

} // namespace

void optimizePalette(const SQColorHistogram& histogram, SQPalette& palette)
{
    std::vector<SQColor> colors;
    for (std::size_t cell = 0; cell < histogram.size(); ++cell) {
        if (histogram[cell])
            colors.push_back(colorOfCell(cell));
    }
    if (colors.size() > palette.size()) {
        medianCut(colors, palette);
        return;
    }
    std::ranges::transform(colors, palette.begin(), [](SQColor color) {
        return SQPaletteEntry{color.blue, color.green, color.red, 0};
    });
}

std::uint8_t SQPaletteMapper::nearestIndex(SQColor color)
{
    const std::size_t cell = cellOf(color);
    if (!cellKnown[cell]) {
        cells[cell] = search(palette, color);
        cellKnown[cell] = true;
    }
    return cells[cell];
}

void SQPaletteMapper::diffuseErrors(SQImage& image)
{
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::uint8_t* pixel = rowOf(image, y) + x * pixelBytes;
            const SQColor color{pixel[2], pixel[1], pixel[0]};
            // The pixel itself is not rewritten. Errors go only to its right and to the next row,
            // so a visited pixel keeps its colour for the later conversion.
            const Error error = errorOf(color, palette[nearestIndex(color)]);
            if (isDiffused(error))
                passOn(error, image, x, y);
        }
    }
}
