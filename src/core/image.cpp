/*
 * Allocates, moves, fills and copies pictures. An SQImageBuffer is a plain image record plus the
 * storage behind its `pixels`, and the functions here change both together. A plain SQImage copied
 * from it owns nothing, and its pointer dangles once the buffer is reallocated or freed.
 */
#include "core/image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

SQImageBuffer::SQImageBuffer(int width, int height) : SQImageBuffer()
{
    if (!allocImage(width, height, *this))
        throw std::bad_alloc();
}

SQImageBuffer::SQImageBuffer(SQImageBuffer&& other) noexcept : SQImageBuffer()
{
    *this = std::move(other);
}

SQImageBuffer& SQImageBuffer::operator=(SQImageBuffer&& other) noexcept
{
    // Naming SQImage as the type exchanges just the record part; `other` is left with zero sizes
    // and null pixels.
    static_cast<SQImage&>(*this) = std::exchange<SQImage>(other, {});
    storage = std::move(other.storage);
    return *this;
}

bool SQImageBuffer::allocate(std::uint32_t columns, std::uint32_t rows, std::uint32_t pixelBytes,
                             std::uint8_t fill)
{
    // byteCount() reads these fields, so they are set before the storage is requested.
    width = columns;
    height = rows;
    bytesPerRow = columns * pixelBytes;
    storage.reset(new (std::nothrow) std::uint8_t[byteCount(*this)]);
    pixels = storage.get();
    if (!pixels)
        return false;
    std::memset(pixels, fill, byteCount(*this));
    return true;
}

bool allocImage(int width, int height, SQImageBuffer& image)
{
    return image.allocate(paddedWidth(width), static_cast<std::uint32_t>(height), 4, 0xFF);
}

void freeImage(SQImageBuffer& image)
{
    image = SQImageBuffer();
}

void fillImage(SQImage& image, SQColor color)
{
    for (std::uint32_t y = 0; y < image.height; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(rowOf(image, y)), image.width, color.pixel());
}

void copyImage(const SQImage& from, SQImage& to)
{
    for (std::uint32_t y = 0; y < from.height; ++y)
        std::memcpy(rowOf(to, y), rowOf(from, y), std::size_t{from.width} * 4);
}
