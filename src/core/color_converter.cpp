/*
 * Converts a picture row by row, either straight from source to target or by way of a "BGR3" work
 * image when scaling or error diffusion needs full colours. Both set-ups record the images,
 * palettes and mode and end in chooseRoute(), which picks the row converters; convert() then
 * follows that route and can be repeated. The mapper reads the target description's palette, so a
 * palette gathered with addToHistogram() has to be built before pictures are converted to it.
 */
#include "core/color_converter.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t workBytes = 3;

// Where the shorter of two lengths lies within each of them.
struct Overlap {
    std::uint32_t from, to, length;
};

// Centring halves the surplus and rounds down: 320 into 400 gives {0, 40, 320}, and 400 into 320
// gives {40, 0, 320}. At least one offset is 0.
Overlap overlapOf(std::uint32_t from, std::uint32_t to, bool centred)
{
    const std::uint32_t length = std::min(from, to);
    if (!centred)
        return {0, 0, length};
    return {(from - length) / 2, (to - length) / 2, length};
}

// The source row or column of a target one, and how far it lies towards the next.
struct Sample {
    std::uint32_t index;
    float weight;
};

// From 4 to 8 the factor is 2, so target 5 lies at 2.5: index 2, weight 0.5. `from` must not be 0,
// since from - 1 would wrap; convert() returns early for an empty source.
std::vector<Sample> samplesOf(std::uint32_t from, std::uint32_t to)
{
    const float factor = static_cast<float>(to) / static_cast<float>(from);
    std::vector<Sample> samples(to);
    for (std::uint32_t i = 0; i < to; ++i) {
        const float position = static_cast<float>(i) / factor;
        // Float rounding must not carry the last position past the final source index.
        const std::uint32_t index = std::min(static_cast<std::uint32_t>(position), from - 1);
        samples[i] = {index, position - static_cast<float>(index)};
    }
    return samples;
}

using Row = std::vector<std::uint8_t>;

void scaleNearest(const Row& row, const std::vector<Sample>& columns, std::uint8_t* to)
{
    for (const Sample& column : columns)
        to = std::copy_n(&row[column.index * workBytes], workBytes, to);
}

float between(float from, float to, float weight)
{
    return from + weight * (to - from);
}

void scaleBilinear(const Row& upper, const Row& lower, float rowWeight,
                   const std::vector<Sample>& columns, std::uint8_t* to)
{
    for (const Sample& column : columns) {
        const std::size_t left = column.index * workBytes;
        // The last column has no right neighbour and blends with itself: in a row of 4 pixels, 12
        // bytes, left is 9 and right is held at 9.
        const std::size_t right = std::min(left + workBytes, upper.size() - workBytes);
        for (std::size_t i = 0; i < workBytes; ++i) {
            const float top = between(upper[left + i], upper[right + i], column.weight);
            const float bottom = between(lower[left + i], lower[right + i], column.weight);
            *to++ = static_cast<std::uint8_t>(between(top, bottom, rowWeight));
        }
    }
}

} // namespace

bool allocPicture(const SQPictureFormat& format, SQImageBuffer& image)
{
    return image.allocate(paddedWidth(format.pictureWidth), format.pictureHeight,
                          pixelSize(format.fourcc), 0);
}

bool SQColorConverter::setupFormats(const SQPictureFormat& from, SQPictureFormat& to,
                                    bool ditherWanted, SQSizeMode mode, const SQImage* sourceImage)
{
    if ((!sourceImage && !allocPicture(from, ownSource)) || !allocPicture(to, ownTarget))
        return false;
    // Copies the record with its pixel pointer, not the pixels, so the own buffers must stay
    // allocated while source and target are in use.
    source = sourceImage ? *sourceImage : ownSource;
    target = ownTarget;
    sourcePalette = &from.palette;
    targetPalette = &to.palette;
    mapper = std::make_unique<SQPaletteMapper>(to.palette);
    // The described sizes decide, not the padded ones; where only the padding differs, place()
    // converts the common part.
    resize = from.pictureWidth != to.pictureWidth || from.pictureHeight != to.pictureHeight;
    dither = ditherWanted && to.fourcc == SQFourcc::lut8;
    sizeMode = mode;
    return chooseRoute(from.fourcc, to.fourcc);
}

bool SQColorConverter::setupBuffers(SQFourcc from, SQFourcc to, SQSizeMode mode,
                                    const SQImage& sourceImage, const SQImage& targetImage,
                                    const SQPictureFormat* format)
{
    // This set-up makes no mapper, which a "LUT8" target needs for its look-ups, and a "LUT8"
    // source has no colours without a palette.
    if (to == SQFourcc::lut8 || (from == SQFourcc::lut8 && !format))
        return false;
    source = sourceImage;
    target = targetImage;
    sourcePalette = format ? &format->palette : nullptr;
    resize = source.width != target.width || source.height != target.height;
    sizeMode = mode;
    return chooseRoute(from, to);
}

bool SQColorConverter::chooseRoute(SQFourcc from, SQFourcc to)
{
    // Both set-ups assign the images before this call, because the work image takes its size from
    // target.
    targetPixelSize = pixelSize(to);
    directRow = rowConverter(from, to);
    if (!resize && !dither)
        return directRow != nullptr;
    toWorkRow = rowConverter(from, SQFourcc::bgr3);
    fromWorkRow = rowConverter(SQFourcc::bgr3, to);
    return directRow && toWorkRow && fromWorkRow &&
           work.allocate(target.width, target.height, workBytes, 0);
}

void SQColorConverter::convert()
{
    if (source.width == 0 || source.height == 0)
        return;
    // Centring keeps the pixels unscaled, so it can use the direct converter. In this branch a
    // true `resize` implies centre mode and can be passed on as `centred`.
    if (resize ? sizeMode == SQSizeMode::centre : !dither) {
        place(directRow, source, target, targetPixelSize, resize);
        return;
    }
    if (resize) {
        scaleIntoWork();
    } else {
        place(toWorkRow, source, work, workBytes);
        // The conversion to "LUT8" below looks up the same pixels in the same mapper, so it
        // arrives at the indices whose errors were passed on here.
        mapper->diffuseErrors(work);
    }
    place(fromWorkRow, work, target, targetPixelSize);
}

// Converts what the two images have in common.
void SQColorConverter::place(SQRowConverter convertRow, const SQImage& from, SQImage& to,
                             std::uint32_t toBytes, bool centred)
{
    const Overlap columns = overlapOf(from.width, to.width, centred);
    const Overlap rows = overlapOf(from.height, to.height, centred);
    for (std::uint32_t i = 0; i < rows.length; ++i) {
        convertRow({from, sourcePalette, rows.from + i, columns.from, columns.length},
                   rowOf(to, rows.to + i) + columns.to * toBytes, mapper.get());
    }
}

void SQColorConverter::scaleIntoWork()
{
    const std::vector<Sample> columns = samplesOf(source.width, work.width);
    const std::vector<Sample> rows = samplesOf(source.height, work.height);
    Row upper(std::size_t{source.width} * workBytes);
    Row lower(upper.size());
    const auto fetch = [&](std::uint32_t y, Row& row) {
        toWorkRow({source, sourcePalette, rows[y].index, 0, source.width}, row.data(), nullptr);
    };
    for (std::uint32_t y = 0; y < work.height; ++y) {
        fetch(y, upper);
        if (sizeMode == SQSizeMode::bilinear) {
            fetch(std::min(y + 1, work.height - 1), lower);
            scaleBilinear(upper, lower, rows[y].weight, columns, rowOf(work, y));
        } else {
            scaleNearest(upper, columns, rowOf(work, y));
        }
    }
}

void SQColorConverter::addToHistogram(SQFourcc fourcc, const SQImage& picture)
{
    const SQRowConverter convertRow = rowConverter(fourcc, SQFourcc::bgr3);
    if (!convertRow)
        return;
    Row row(std::size_t{picture.width} * workBytes);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        convertRow({picture, sourcePalette, y, 0, picture.width}, row.data(), nullptr);
        for (std::size_t i = 0; i < row.size(); i += workBytes)
            histogram[cellOf({row[i + 2], row[i + 1], row[i]})] = true;
    }
}

void SQColorConverter::buildPalette()
{
    optimizePalette(histogram, *targetPalette);
    histogram.reset();
    // The old mapper remembers indices found in the previous palette, so a new one has to start
    // empty.
    mapper = std::make_unique<SQPaletteMapper>(*targetPalette);
}
