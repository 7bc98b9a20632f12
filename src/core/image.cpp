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
    static_cast<SQImage&>(*this) = std::exchange<SQImage>(other, {});
    storage = std::move(other.storage);
    return *this;
}

bool allocImage(int width, int height, SQImageBuffer& image)
{
    image.width = (static_cast<std::uint32_t>(width) + 3) & ~3u;
    image.height = static_cast<std::uint32_t>(height);
    image.bytesPerRow = image.width * 4;
    image.storage.reset(new (std::nothrow) std::uint8_t[byteCount(image)]);
    image.pixels = image.storage.get();
    if (!image.pixels)
        return false;
    std::memset(image.pixels, 0xFF, byteCount(image));
    return true;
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
