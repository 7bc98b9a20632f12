#include "plugins/frame_cache.h"

#include "core/image.h"

#include <cstring>
#include <utility>

namespace {

SQCachePool framePool(128 << 20);

constexpr std::int32_t onlyEntry = 0;

// Copying a picture up to this size is nothing beside decoding it.
constexpr std::size_t smallPictureBytes = 1 << 20;

// One frame at the lowest rate.
constexpr std::uint32_t longestStepMs = 1000;

// An export or a play steps on from frame to frame and never asks for one twice.
bool stepsOn(std::optional<std::uint32_t> lastMs, std::uint32_t ms)
{
    return lastMs && ms > *lastMs && ms - *lastMs <= longestStepMs;
}

std::optional<std::uint32_t> plainPixelOf(const SQImage& image)
{
    if (byteCount(image) == 0)
        return std::nullopt;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, image.pixels, sizeof pixel);
    const std::vector<std::uint32_t> plainRow(image.width, pixel);
    for (std::size_t y = 0; y < image.height; ++y) {
        if (std::memcmp(rowOf(image, y), plainRow.data(), image.width * sizeof pixel) != 0)
            return std::nullopt;
    }
    return pixel;
}

} // namespace

SQFrameCache::SQFrameCache() : store(framePool)
{
    store.open();
}

void SQFrameCache::fetch(std::uint32_t ms, SQImage& image, const std::function<void()>& decode)
{
    const bool isPassing =
        stepsOn(std::exchange(lastMs, ms), ms) && byteCount(image) > smallPictureBytes;
    const auto background = isPassing ? std::nullopt : plainPixelOf(image);
    if (!background) {
        store.clear();
        decode();
        return;
    }

    const Key key{ms, image.width, image.height, *background};
    if (key == storedKey && store.readImage(onlyEntry, image))
        return;
    store.clear();
    decode();
    store.writeImage(onlyEntry, image);
    storedKey = key;
}

void SQFrameCache::clear()
{
    store.clear();
}
