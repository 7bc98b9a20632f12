#pragma once

#include <korvanite_plugin.h>

#include <algorithm>
#include <vector>

// Pixels and whole pictures. Places (u, v) run from 0 at a picture's left or top edge to 1 at the
// opposite one, so that what is drawn by them looks alike at every size.

using Pixel = uint32_t; // 0xFFRRGGBB

constexpr Pixel opaque = 0xFF000000;
constexpr Pixel black = opaque;
constexpr Pixel white = 0xFFFFFFFF;
constexpr int channelMaximum = 255;
constexpr int weightBits = 8;
constexpr int fullWeight = 1 << weightBits;

struct Channels {
    int red = 0;
    int green = 0;
    int blue = 0;
};

constexpr Channels channelsOf(Pixel pixel)
{
    return {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
}

// Takes any values.
constexpr Pixel pixelOf(int red, int green, int blue)
{
    const auto limited = [](int value) { return Pixel(std::clamp(value, 0, channelMaximum)); };
    return opaque | limited(red) << 16 | limited(green) << 8 | limited(blue);
}

constexpr bool sameColor(Pixel one, Pixel other)
{
    return (one | opaque) == (other | opaque);
}

// The brightness that the eye sees, 0 to 255.
constexpr int lumaOf(Pixel pixel)
{
    constexpr Channels weights{77, 150, 29};
    const auto [red, green, blue] = channelsOf(pixel);
    return (red * weights.red + green * weights.green + blue * weights.blue) >> weightBits;
}

// A share of 0 to 1 as a weight; takes any finite value.
constexpr int weightOf(double share)
{
    return int(std::clamp(share, 0.0, 1.0) * fullWeight + 0.5);
}

// Exactly `from` at weight 0 and exactly `to` at fullWeight.
constexpr Pixel mix(Pixel from, Pixel to, int weight)
{
    constexpr Pixel everyOtherByte = 0x00FF00FF;
    constexpr Pixel rounding = 0x00800080;
    const auto mixTwoBytes = [weight](Pixel one, Pixel other) {
        const Pixel sum =
            (one & everyOtherByte) * (fullWeight - weight) + (other & everyOtherByte) * weight;
        return (sum + rounding) >> weightBits & everyOtherByte;
    };
    return mixTwoBytes(from, to) | mixTwoBytes(from >> 8, to >> 8) << 8;
}

// Starts and ends at rest.
constexpr double eased(double share)
{
    return share * share * (3 - 2 * share);
}

class ColorMean {
public:
    void add(Pixel pixel)
    {
        const Channels channels = channelsOf(pixel);
        red += channels.red;
        green += channels.green;
        blue += channels.blue;
        ++added;
    }

    int64_t count() const { return added; }
    // Of one pixel at least.
    Pixel color() const { return pixelOf(mean(red), mean(green), mean(blue)); }

private:
    int mean(int64_t sum) const { return int(double(sum) / double(added) + 0.5); }

    int64_t red = 0;
    int64_t green = 0;
    int64_t blue = 0;
    int64_t added = 0;
};

// An image together with its pixels, which start as zeros.
class Picture : public SQImage {
public:
    Picture(uint32_t width, uint32_t height);
    Picture(Picture&&) = default;

private:
    std::vector<Pixel> storage;
};

inline Pixel* rowOf(const SQImage& image, size_t y)
{
    return reinterpret_cast<Pixel*>(image.pixels + y * image.bytesPerRow);
}

inline double aspectOf(const SQImage& image)
{
    return double(image.width) / image.height;
}

// The place of a pixel's centre.
constexpr double placeOf(uint32_t index, uint32_t count)
{
    return (index + 0.5) / count;
}

// The four pixels around a place. Beyond the picture its edge goes on.
struct Neighbours {
    Neighbours(const SQImage& image, double u, double v)
    {
        const auto finePosition = [](double place, uint32_t count) {
            return uint32_t(std::clamp(place * count - 0.5, 0.0, count - 1.0) * fullWeight + 0.5);
        };
        const uint32_t x = finePosition(u, image.width);
        const uint32_t y = finePosition(v, image.height);
        rightWeight = x % fullWeight;
        lowerWeight = y % fullWeight;
        const uint32_t left = x / fullWeight;
        const uint32_t right = left + (rightWeight > 0);
        const Pixel* upper = rowOf(image, y / fullWeight);
        const Pixel* lower = rowOf(image, y / fullWeight + (lowerWeight > 0));
        pixels[0] = upper[left];
        pixels[1] = upper[right];
        pixels[2] = lower[left];
        pixels[3] = lower[right];
    }

    Pixel nearest() const
    {
        return pixels[(rightWeight >= fullWeight / 2) + 2 * (lowerWeight >= fullWeight / 2)];
    }

    Pixel blended() const
    {
        return mix(mix(pixels[0], pixels[1], rightWeight), mix(pixels[2], pixels[3], rightWeight),
                   lowerWeight);
    }

    Pixel pixels[4]; // row by row
    int rightWeight;
    int lowerWeight;
};

inline Pixel sample(const SQImage& image, double u, double v)
{
    return Neighbours(image, u, v).blended();
}

// Gives every pixel of the target the colour that colorAt(u, v) answers for its centre.
void paintPicture(const SQImage& target, auto colorAt)
{
    const SQImage image = target; // a copy, which the stores below cannot alias
    const double columnWidth = 1.0 / image.width;
    for (uint32_t y = 0; y < image.height; ++y) {
        Pixel* row = rowOf(image, y);
        const double v = placeOf(y, image.height);
        for (uint32_t x = 0; x < image.width; ++x)
            row[x] = colorAt((x + 0.5) * columnWidth, v);
    }
}

// The functions below take images of one size.

void mapPixels(const SQImage& source, const SQImage& target, auto change)
{
    for (uint32_t y = 0; y < target.height; ++y)
        std::transform(rowOf(source, y), rowOf(source, y) + target.width, rowOf(target, y), change);
}

// Sends each of the three channels through a curve from 0..1 to 0..1.
void mapChannels(const SQImage& source, const SQImage& target, auto curve)
{
    uint8_t table[channelMaximum + 1];
    for (int value = 0; value <= channelMaximum; ++value) {
        const double level = std::clamp(curve(double(value) / channelMaximum), 0.0, 1.0);
        table[value] = uint8_t(level * channelMaximum + 0.5);
    }
    mapPixels(source, target, [&table](Pixel pixel) {
        const auto [red, green, blue] = channelsOf(pixel);
        return pixelOf(table[red], table[green], table[blue]);
    });
}

void fillPicture(const SQImage& target, Pixel color);
// Copies the source, moved right and down by so many pixels; the rest of the target stays.
void copyPicture(const SQImage& source, const SQImage& target, int right = 0, int down = 0);
void mixPictures(const SQImage& from, const SQImage& to, const SQImage& target, int weight);
void mixWithColor(const SQImage& from, Pixel color, const SQImage& target, int weight);

// Mixes `count` pixels, with a weight for each of their bytes.
using ByteWeight = uint16_t;
void mixRow(const Pixel* from, const Pixel* to, Pixel* out, size_t count,
            const ByteWeight* weights);
