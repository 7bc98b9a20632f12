/*
 * Checks pixel conversion, scaling, dithering and the choice of a palette on pictures small enough
 * to work out by hand. A converter is first set up, either over buffers that the test owns or from
 * two formats, in which case it provides the target picture itself; convert() then does the work.
 * Scaling is tested with a grey palette, so that its results read as plain numbers. Median cut and
 * the palette mapper are also called directly, without a converter.
 */
#include "core/color_converter.h"

#include <gtest/gtest.h>

#include <QSize>

#include <numeric>
#include <span>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using enum SQFourcc;

// The image only points into the vector, which must outlive it and not grow meanwhile. The row
// length is the size divided by the height, so the vector has to hold whole rows.
SQImage imageOver(Bytes& bytes, std::uint32_t width, std::uint32_t height)
{
    return {bytes.data(), width, height, static_cast<std::uint32_t>(bytes.size() / height)};
}

Bytes bytesOf(const SQImage& image)
{
    return {image.pixels, image.pixels + byteCount(image)};
}

Bytes bytesOf(const SQPaletteEntry& entry)
{
    return {entry.blue, entry.green, entry.red, entry.zero};
}

SQPictureFormat formatOf(SQFourcc fourcc, std::uint16_t width, std::uint16_t height)
{
    return {{}, fourcc, width, height};
}

// Entry n is the grey n, so an index and its colour are the same number.
SQPictureFormat greyRamp(std::uint16_t width, std::uint16_t height)
{
    SQPictureFormat format = formatOf(lut8, width, height);
    for (std::uint8_t level = 0; SQPaletteEntry & entry : format.palette) {
        entry = {level, level, level, 0};
        ++level;
    }
    return format;
}

// Takes a grey picture to another size; one byte stands for each pixel.
Bytes resized(Bytes greys, QSize from, QSize to, SQSizeMode mode)
{
    const SQPictureFormat ramp = greyRamp(0, 0);
    Bytes target(static_cast<std::size_t>(to.width() * to.height() * 3));
    SQColorConverter converter;
    EXPECT_TRUE(converter.setupBuffers(lut8, bgr3, mode,
                                       imageOver(greys, from.width(), from.height()),
                                       imageOver(target, to.width(), to.height()), &ramp));
    converter.convert();
    Bytes result;
    // Blue, green and red are equal in a grey, so the first byte of three is enough.
    for (std::size_t i = 0; i < target.size(); i += 3)
        result.push_back(target[i]);
    return result;
}

} // namespace

TEST(ColorConverter, ConvertsAPixelBetweenEveryPairOfDirectFormats)
{
    constexpr std::uint8_t untouched = 0xAA;
    // The 16-bit formats keep the high bits of each channel, with blue lowest. Blue 8, green 16
    // and red 255 become 1, 2 and 31 in r555, and 31 << 10 | 2 << 5 | 1 = 0x7C41 is stored as 41
    // 7C. On the way back the low bits stay zero, so 31 yields 248. The fourth byte depends on the
    // pair: bgr3 to bgr4 clears it, while r555 and lut8 leave the target's byte alone.
    const struct {
        SQFourcc from, to;
        Bytes source, expected;
    } cases[] = {
        {bgr4, bgr4, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {bgr4, bgr3, {1, 2, 3, 4}, {1, 2, 3}},
        {bgr4, r565, {255, 255, 255, 0}, {0xFF, 0xFF}},
        {bgr4, r565, {8, 4, 8, 0}, {0x21, 0x08}},
        {bgr3, bgr3, {1, 2, 3}, {1, 2, 3}},
        {bgr3, bgr4, {1, 2, 3}, {1, 2, 3, 0}},
        {bgr3, r555, {8, 16, 255}, {0x41, 0x7C}},
        {bgr3, r565, {8, 16, 255}, {0x81, 0xF8}},
        {r555, r555, {0x41, 0xFC}, {0x41, 0xFC}},
        {r555, r565, {0xFF, 0x7F}, {0xDF, 0xFF}},
        {r555, bgr3, {0xFF, 0x7F}, {248, 248, 248}},
        {r555, bgr4, {0x41, 0xFC}, {8, 16, 248, untouched}},
        {lut8, bgr4, {7}, {8, 16, 255, untouched}},
        {lut8, bgr3, {7}, {8, 16, 255}},
        {lut8, r565, {7}, {0x81, 0xF8}},
    };
    SQPictureFormat format;
    format.palette[7] = {8, 16, 255, 0};
    // The case is copied because imageOver() takes a vector that is not const.
    for (auto [from, to, source, expected] : cases) {
        Bytes target(expected.size(), untouched);
        SQColorConverter converter;
        ASSERT_TRUE(converter.setupBuffers(from, to, SQSizeMode::nearest, imageOver(source, 1, 1),
                                           imageOver(target, 1, 1), &format));
        converter.convert();
        EXPECT_EQ(target, expected);
    }
}

TEST(ColorConverter, RefusesPairsWithoutAConversion)
{
    // A similar pair may well be accepted: bgr3 goes to r555 but bgr4 does not, and yuv9 goes to
    // bgr4 but not to r565.
    for (const auto& [from, to] :
         {std::pair{yuv9, r565}, {bgr4, r555}, {r565, bgr3}, {rgb3, bgr3}, {bgr3, yuv9}}) {
        SQPictureFormat target = formatOf(to, 4, 4);
        EXPECT_FALSE(SQColorConverter().setupFormats(formatOf(from, 4, 4), target));
    }
}

TEST(ColorConverter, ScalesAndCentres)
{
    using enum SQSizeMode;
    EXPECT_EQ(resized({1, 2, 3, 4}, {2, 2}, {4, 4}, nearest),
              (Bytes{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
    // Target pixel x takes source pixel x * 5 / 2, rounded down, hence pixels 0 and 2.
    EXPECT_EQ(resized({1, 2, 3, 4, 5}, {5, 1}, {2, 1}, nearest), (Bytes{1, 3}));
    // Samples are taken at half steps from the first pixel on, and the last row and column repeat
    // the edge. Between 0 and 101 the 50.5 is cut to 50, and the middle of all four is 341 / 4,
    // cut to 85.
    EXPECT_EQ(resized({0, 101, 200, 40}, {2, 2}, {4, 4}, bilinear),
              (Bytes{0, 50, 101, 101, 100, 85, 70, 70, 200, 120, 40, 40, 200, 120, 40, 40}));
    // A margin of 3 splits into 1 on the left and 2 on the right. A source that is too wide is
    // cropped in the same way: from 4 pixels to 2 it starts at (4 - 2) / 2 = 1.
    EXPECT_EQ(resized({1, 2}, {2, 1}, {5, 3}, centre),
              (Bytes{0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(resized({1, 2, 3, 4}, {4, 1}, {2, 3}, centre), (Bytes{0, 0, 2, 3, 0, 0}));
    EXPECT_EQ(resized({1, 2, 3}, {1, 3}, {3, 1}, centre), (Bytes{0, 2, 0}));
}

TEST(ColorConverter, PadsItsTargetButReadsOnlyWhatTheSourceHas)
{
    // One row of 963 bytes without padding. Reading it at the target's width of 324 pixels would
    // run past the vector.
    Bytes pixels(321 * 3, 9);
    const SQImage image = imageOver(pixels, 321, 1);
    const SQPictureFormat from = formatOf(bgr3, 321, 1);
    SQPictureFormat to = from;
    SQColorConverter converter;
    ASSERT_TRUE(converter.setupFormats(from, to, false, SQSizeMode::nearest, &image));
    converter.convert();
    // The nine bytes added here are the zeros expected in the target's padding. The vector may
    // move as it grows, so the conversion, which reads through image, has to be over.
    pixels.resize(324 * 3);
    EXPECT_EQ(bytesOf(converter.targetPicture()), pixels);
}

TEST(ColorConverter, ReadsPlanarPicturesAtAnySizeAndWhileDithering)
{
    // Two blocks, one above the other, and a row that belongs to no block.
    Bytes planes(4 * 9 + 4, 100);
    // Two colour planes follow the 36 bytes of brightness, each with one byte a block. The upper
    // block gets 200 and 60, the lower one 0 and 255.
    std::ranges::copy(Bytes{200, 0, 60, 255}, planes.end() - 4);
    const SQImage image{planes.data(), 4, 9, 8};
    const SQPictureFormat from = formatOf(yuv9, 4, 9);
    constexpr SQColor upper{202, 71, 0};
    constexpr SQColor lower{0, 147, 255};

    for (const std::uint16_t factor : {1, 2}) {
        SQPictureFormat to = formatOf(bgr4, 4 * factor, 9 * factor);
        SQColorConverter converter;
        ASSERT_TRUE(converter.setupFormats(from, to, false, SQSizeMode::nearest, &image));
        converter.convert();
        // The ninth row takes its colour from the block above it. At twice the size the border
        // moves from row 4 to row 8.
        for (int y = 0; y < to.pictureHeight; ++y)
            EXPECT_EQ(colorAt(converter.targetPicture(), 3, y), y < 4 * factor ? upper : lower);
    }

    // The palette holds both colours exactly, so dithering has no error to spread and the border
    // stays sharp.
    SQPictureFormat indexed = formatOf(lut8, 4, 9);
    indexed.palette[1] = {upper.blue, upper.green, upper.red, 0};
    indexed.palette[2] = {lower.blue, lower.green, lower.red, 0};
    SQColorConverter converter;
    ASSERT_TRUE(converter.setupFormats(from, indexed, true, SQSizeMode::nearest, &image));
    converter.convert();
    Bytes expected(4 * 9, 2);
    std::fill_n(expected.begin(), 4 * 4, 1);
    EXPECT_EQ(bytesOf(converter.targetPicture()), expected);
}

TEST(ColorConverter, DitheringKeepsTheMeanOfAFlatArea)
{
    const SQPictureFormat from = formatOf(bgr3, 32, 32);
    SQPictureFormat to = formatOf(lut8, 32, 32);
    // 112 lies a third of the way from 96 to 144, as 16 / 48 = 1 / 3. With dithering about a third
    // of the pixels should take entry 1; without it they all take the nearer 96.
    to.palette[0] = {96, 96, 96, 0};
    to.palette[1] = {144, 144, 144, 0};
    for (const bool dither : {false, true}) {
        SQColorConverter converter;
        ASSERT_TRUE(converter.setupFormats(from, to, dither));
        // No source image was given, so the converter's own source picture is filled, which has to
        // wait until the setup is done.
        std::fill_n(converter.sourcePicture().pixels, byteCount(converter.sourcePicture()), 112);
        converter.convert();
        const Bytes indices = bytesOf(converter.targetPicture());
        // The indices are 0 or 1 here, so their mean is the share of the lighter grey.
        const double lightShare = std::accumulate(indices.begin(), indices.end(), 0.0) / (32 * 32);
        EXPECT_NEAR(lightShare, dither ? 1.0 / 3 : 0.0, 0.05);
    }
}

TEST(PaletteQuantizer, FewColoursAreEnteredInCellOrder)
{
    const SQPictureFormat from = formatOf(bgr4, 10, 10);
    SQPictureFormat to = greyRamp(10, 10);
    SQColorConverter converter;
    // The converter holds on to the target format, and buildPalette() writes the palette there
    // later, so the format must still exist then.
    ASSERT_TRUE(converter.setupFormats(from, to));
    // Both pixels fall into one cell, since 255 and 250 share their upper five bits, and so do 0
    // and 7.
    Bytes first{0, 0, 255, 0, 7, 7, 250, 0};
    // 0x8021 is blue 1 and green 1; the top bit is ignored.
    Bytes second{0x21, 0x80};
    converter.addToHistogram(bgr4, imageOver(first, 2, 1));
    converter.addToHistogram(r555, imageOver(second, 1, 1));
    // A picture in r565 is not counted, which leaves the two cells.
    converter.addToHistogram(r565, imageOver(first, 4, 1));
    EXPECT_EQ(converter.cellCount(), 2);
    converter.buildPalette();
    // Red has the highest bits of a cell number, so the cell without red comes first. Entries
    // beyond the colours found keep the grey ramp.
    EXPECT_EQ(bytesOf(to.palette[0]), (Bytes{8, 8, 0, 0}));
    EXPECT_EQ(bytesOf(to.palette[1]), (Bytes{0, 0, 248, 0}));
    EXPECT_EQ(bytesOf(to.palette[2]), (Bytes{2, 2, 2, 0}));
}

TEST(PaletteQuantizer, MedianCutHalvesTheWidestChannelAndPrefersRed)
{
    // Of the whole cube red is cut first, and then again as long as green and blue are tied, until
    // each box has one red. The three passes that remain find the same tie.
    SQPalette palette{};
    optimizePalette(SQColorHistogram().set(), palette);
    for (std::size_t i = 0; i < palette.size(); ++i)
        EXPECT_EQ(palette[i].red, i / 8 * 8) << i;

    // Here green is cut first. The lower half is the larger one, so it gets one light colour, and
    // the first box ends up with two colours.
    SQColorHistogram histogram;
    // A cell number has blue in its low five bits, then green, then red. These 32 x 8 cells and
    // the one with red set below make 257, one more than the palette has entries.
    for (int green = 0; green < 32; ++green) {
        for (int blue = 0; blue < 8; ++blue)
            histogram.set(green << 5 | blue);
    }
    histogram.set(1 << 10 | 31 << 5);
    optimizePalette(histogram, palette);
    const auto isLight = [](const SQPaletteEntry& entry) { return entry.green >= 128; };
    EXPECT_EQ(std::ranges::count_if(std::span(palette).first(128), isLight), 1);
    EXPECT_EQ(std::ranges::count_if(std::span(palette).last(128), isLight), 128);
    // The shared entry is the mean of blue 0 and blue 8.
    EXPECT_EQ(bytesOf(palette[0]), (Bytes{4, 0, 0, 0}));
}

TEST(PaletteQuantizer, NearestIndexTakesTheFirstWithinReachAndRemembersItsCell)
{
    SQPalette palette;
    palette.fill({255, 255, 255, 0});
    palette[3] = palette[4] = {100, 100, 100, 0};
    palette[5] = {100, 100, 103, 0};
    SQPaletteMapper mapper(palette);
    // With no entry within reach the answer is 0. Black is 100 away from entry 3 in all three
    // channels at once.
    EXPECT_EQ(mapper.nearestIndex({0, 0, 0}), 0);
    EXPECT_EQ(mapper.nearestIndex({100, 100, 239}), 3);
    // In a single channel the reach ends between 139 and 140.
    EXPECT_EQ(mapper.nearestIndex({100, 100, 240}), 0);
    EXPECT_EQ(mapper.nearestIndex({100, 100, 100}), 3);
    // Entry 5 matches this colour exactly, but 103 and 100 share a cell, as both are 12 after >>
    // 3, so the answer found for that cell is given again.
    EXPECT_EQ(mapper.nearestIndex({103, 100, 100}), 3);
}

TEST(PaletteQuantizer, DiffusesSmallErrorsOnly)
{
    SQPalette palette;
    palette.fill({100, 100, 100, 0});
    // All other pixels are so far from the palette that they pass nothing on.
    const auto bluesAfter = [&](std::uint8_t blue, std::uint8_t others) {
        Bytes pixels(3 * 2 * 3, others);
        pixels[3] = blue;
        pixels[4] = pixels[5] = 100;
        SQImage image = imageOver(pixels, 3, 2);
        SQPaletteMapper(palette).diffuseErrors(image);
        // The blues of the changed pixel, its right neighbour and the three pixels below.
        return Bytes{pixels[3], pixels[6], pixels[9], pixels[12], pixels[15]};
    };
    // The error of 32 is shared out in sixteenths: 7 to the right, which is 14, then 3, 5 and 1
    // below, which are 6, 10 and 2.
    EXPECT_EQ(bluesAfter(132, 200), (Bytes{132, 214, 206, 210, 202}));
    EXPECT_EQ(bluesAfter(133, 200), (Bytes{133, 200, 200, 200, 200}));
    // Shares are cut towards zero, so -31 * 7 / 16 = -13.56 takes away 13. This is the largest
    // negative error passed on; -32 is already dropped, unlike +32.
    EXPECT_EQ(bluesAfter(69, 200), (Bytes{69, 187, 195, 191, 199}));
    EXPECT_EQ(bluesAfter(68, 200), (Bytes{68, 200, 200, 200, 200}));
    // A share that would take the value past 255 is left out, not clamped: 249 + 14 stays 249,
    // while 249 + 6 = 255 is still stored.
    EXPECT_EQ(bluesAfter(132, 249), (Bytes{132, 249, 255, 249, 251}));
}
