#pragma once

#include "core/image.h"
#include "core/pixel_formats.h"

#include <memory>

struct SQPictureFormat {
    SQPalette palette{}; // for "LUT8"
    SQFourcc fourcc = SQFourcc::bgr4;
    std::uint16_t pictureWidth = 0;
    std::uint16_t pictureHeight = 0;
};

// A picture of zero bytes whose width is rounded up to a multiple of 4. False when memory is short.
[[nodiscard]] bool allocPicture(const SQPictureFormat& format, SQImageBuffer& image);

enum class SQSizeMode {
    nearest = 0,
    bilinear = 1,
    centre = 2, // unscaled in the middle; a larger source is cropped
};

// Converts whole pictures between colour formats and sizes, and finds the palette that suits a
// series of pictures. It serves one set-up and one thread. The descriptions and images that it is
// given must outlive it.
class SQColorConverter {
public:
    // Both set-ups are false when the formats have no conversion or memory is short; the converter
    // is then of no further use. Dithering applies to an unscaled "LUT8" target.

    // Allocates the target, and the source too unless sourceImage is given.
    [[nodiscard]] bool setupFormats(const SQPictureFormat& from, SQPictureFormat& to,
                                    bool dither = false, SQSizeMode mode = SQSizeMode::nearest,
                                    const SQImage* sourceImage = nullptr);

    // Both images are the caller's. The target cannot be "LUT8"; such a source needs `format`.
    [[nodiscard]] bool setupBuffers(SQFourcc from, SQFourcc to, SQSizeMode mode,
                                    const SQImage& sourceImage, const SQImage& targetImage,
                                    const SQPictureFormat* format = nullptr);

    void convert();

    const SQImage& sourcePicture() const { return source; }
    const SQImage& targetPicture() const { return target; }

    // These three follow setupFormats().
    void addToHistogram(SQFourcc fourcc, const SQImage& picture);
    int cellCount() const { return static_cast<int>(histogram.count()); }
    // Writes the target description's palette and empties the histogram.
    void buildPalette();

private:
    bool chooseRoute(SQFourcc from, SQFourcc to);
    void place(SQRowConverter convertRow, const SQImage& from, SQImage& to, std::uint32_t toBytes,
               bool centred = false);
    void scaleIntoWork();

    SQImage source{};
    SQImage target{};
    SQImageBuffer ownSource;
    SQImageBuffer ownTarget;
    SQImageBuffer work; // "BGR3", of the target's size
    const SQPalette* sourcePalette = nullptr;
    SQPalette* targetPalette = nullptr;
    std::uint32_t targetPixelSize = 0;
    bool resize = false;
    bool dither = false;
    SQSizeMode sizeMode = SQSizeMode::nearest;
    SQRowConverter directRow = nullptr;
    SQRowConverter toWorkRow = nullptr;
    SQRowConverter fromWorkRow = nullptr;
    SQColorHistogram histogram;
    std::unique_ptr<SQPaletteMapper> mapper;
};
