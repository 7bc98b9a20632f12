#pragma once

#include "core/color.h"

#include <korvanite_plugin.h>

#include <memory>

// An image record that owns its pixels.
class SQImageBuffer : public SQImage {
public:
    SQImageBuffer() : SQImage{} {}

    // For sizes that cannot fail; as allocImage().
    SQImageBuffer(int width, int height);

    SQImageBuffer(SQImageBuffer&& other) noexcept;
    SQImageBuffer& operator=(SQImageBuffer&& other) noexcept;

    // Unpadded rows of any pixel format, with every byte set to `fill`. False when memory is short.
    [[nodiscard]] bool allocate(std::uint32_t columns, std::uint32_t rows, std::uint32_t pixelBytes,
                                std::uint8_t fill);

private:
    std::unique_ptr<std::uint8_t[]> storage;
};

constexpr std::uint32_t paddedWidth(int width)
{
    return (static_cast<std::uint32_t>(width) + 3) & ~3u;
}

// A white picture whose width is rounded up to a multiple of 4. False when memory is short; the
// record then has its sizes but no pixels.
[[nodiscard]] bool allocImage(int width, int height, SQImageBuffer& image);

void freeImage(SQImageBuffer& image);

void fillImage(SQImage& image, SQColor color);

// Both images have the same size.
void copyImage(const SQImage& from, SQImage& to);

inline std::size_t byteCount(const SQImage& image)
{
    return std::size_t{image.bytesPerRow} * image.height;
}

inline std::uint8_t* rowOf(const SQImage& image, std::size_t y)
{
    return image.pixels + y * image.bytesPerRow;
}

inline SQColor colorAt(const SQImage& image, std::size_t x, std::size_t y)
{
    const std::uint8_t* pixel = rowOf(image, y) + 4 * x;
    return {pixel[2], pixel[1], pixel[0]};
}
