/*
 * Turns BGR0 pictures into PAL8 ones: map() writes the palette into a new picture and then matches
 * the rows from top to bottom, with or without dithering. Each pixel passes through colorOf(),
 * which drops the hue if the palette is grey, and nearest(), which searches the palette once for a
 * colour and remembers the answer as long as the mapper lives. Since that memory changes while
 * mapping, one mapper must not serve two threads at once.
 */
#include "exports/palette_mapper.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int pixelBytes = 4;
constexpr size_t channels = 3;
constexpr int brightest = 255;
constexpr size_t colorCount = 1 << 24;
// Lies outside the indices 0 to 255, which is why `known` holds 16 bits for each colour.
constexpr int16_t unknown = -1;
constexpr uint32_t opaque = 0xFF000000;

// What blue, green and red add to a colour's brightness.
constexpr std::array<int, channels> weights{114, 587, 299};
constexpr int weightSum = 1000;

// The shares of a pixel's error, in sixteenths.
constexpr int toRight = 7;
constexpr int toBelowLeft = 3;
constexpr int toBelow = 5;
constexpr int toBelowRight = 1;
constexpr int shareSum = 16;

// Each channel must be within 0 and 255, or the result points outside `known`. Blue 1, green 2 and
// red 3 give 0x030201.
uint32_t packed(const std::array<int, channels>& color)
{
    return color[0] | color[1] << 8 | color[2] << 16;
}

} // namespace

PaletteMapper::PaletteMapper(std::span<const SQPaletteEntry, AVPALETTE_COUNT> entries, bool dithers)
    : dithers(dithers), known(colorCount, unknown)
{
    for (size_t index = 0; index < entries.size(); ++index) {
        const SQPaletteEntry& entry = entries[index];
        palette[index] = {entry.blue, entry.green, entry.red};
        grey = grey && entry.blue == entry.green && entry.green == entry.red;
    }
}

FramePtr PaletteMapper::map(const AVFrame& picture)
{
    FramePtr mapped = pictures.make(AV_PIX_FMT_PAL8, sizeOf(picture));
    std::ranges::transform(palette, reinterpret_cast<uint32_t*>(mapped->data[1]),
                           [](const Color& color) { return opaque | packed(color); });
    // With a spare column at each side.
    std::vector<Color> errors(picture.width + 2);
    for (int y = 0; y < picture.height; ++y) {
        const std::span indices(rowOf(*mapped, y), picture.width);
        if (dithers)
            ditherRow(rowOf(picture, y), indices, errors);
        else
            mapRow(rowOf(picture, y), indices);
    }
    return mapped;
}

// A grey palette can never make up for a missing hue, so only the brightness may count as error.
PaletteMapper::Color PaletteMapper::colorOf(const uint8_t* pixel) const
{
    if (!grey)
        return {pixel[0], pixel[1], pixel[2]};
    const int weighted = pixel[0] * weights[0] + pixel[1] * weights[1] + pixel[2] * weights[2];
    // Half the sum is added to round to the nearest: pure blue gives (29070 + 500) / 1000, so 29.
    const int brightness = (weighted + weightSum / 2) / weightSum;
    return {brightness, brightness, brightness};
}

uint8_t PaletteMapper::nearest(const Color& color)
{
    // A reference, so that the search below fills the table as it goes.
    int16_t& best = known[packed(color)];
    if (best != unknown)
        return static_cast<uint8_t>(best);
    int shortest = INT_MAX;
    for (int16_t index = 0; index < AVPALETTE_COUNT; ++index) {
        int distance = 0;
        for (size_t channel = 0; channel < channels; ++channel) {
            const int difference = color[channel] - palette[index][channel];
            // At most 255 * 255 * 1000 = 65,025,000 over all channels, which an int holds.
            distance += difference * difference * weights[channel];
        }
        // Of equal entries the first one wins.
        if (distance < shortest) {
            shortest = distance;
            best = index;
        }
    }
    return static_cast<uint8_t>(best);
}

void PaletteMapper::mapRow(const uint8_t* pixels, std::span<uint8_t> indices)
{
    for (size_t x = 0; x < indices.size(); ++x)
        indices[x] = nearest(colorOf(pixels + x * pixelBytes));
}

// `errors` brings this row's share from the one above, and leaves with that of the one below.
void PaletteMapper::ditherRow(const uint8_t* pixels, std::span<uint8_t> indices,
                              std::vector<Color>& errors)
{
    std::vector<Color> below(errors.size());
    for (size_t x = 0; x < indices.size(); ++x) {
        Color wanted = colorOf(pixels + x * pixelBytes);
        for (size_t channel = 0; channel < channels; ++channel) {
            // Slot x + 1 belongs to pixel x, so shares that fall off either edge land in the spare
            // columns. Sums stay in sixteenths until here: an error of 10 alone leaves its right
            // neighbour 70, which counts as 4.
            const int corrected = wanted[channel] + errors[x + 1][channel] / shareSum;
            // Without the clamp, packed() would leave its table, and errors that no colour can
            // make up for would pile up.
            wanted[channel] = std::clamp(corrected, 0, brightest);
        }
        indices[x] = nearest(wanted);
        for (size_t channel = 0; channel < channels; ++channel) {
            const int error = wanted[channel] - palette[indices[x]][channel];
            errors[x + 2][channel] += error * toRight;
            below[x][channel] += error * toBelowLeft;
            below[x + 1][channel] += error * toBelow;
            below[x + 2][channel] += error * toBelowRight;
        }
    }
    errors = std::move(below);
}
