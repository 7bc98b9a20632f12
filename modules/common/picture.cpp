/*
 * Fills, shifts and mixes whole pictures row by row, and gives Picture the memory behind its
 * SQImage. The mixing functions all end in mixBytes(), so they round alike. Rows are found through
 * rowOf(), since bytesPerRow may exceed what the visible pixels take.
 */
#include "common/picture.h"

#include <cstdlib>

namespace {

// As mix(), but byte by byte in 16 bits, which the compiler turns into vector instructions.
void mixBytes(const Pixel* from, const Pixel* to, Pixel* out, size_t count, auto weightAt)
{
    const auto* fromBytes = reinterpret_cast<const uint8_t*>(from);
    const auto* toBytes = reinterpret_cast<const uint8_t*>(to);
    auto* outBytes = reinterpret_cast<uint8_t*>(out);
    for (size_t i = 0; i < count * sizeof(Pixel); ++i) {
        const ByteWeight toWeight = weightAt(i);
        const ByteWeight fromWeight = fullWeight - toWeight;
        // Weights run from 0 to 256, so the sum is at most 255 * 256 + 128 = 65408 and fits 16
        // bits. Bytes 10 and 20 at weight 64 give 1920 + 1280 + 128 = 3328, which becomes 13.
        const uint16_t sum = fromBytes[i] * fromWeight + toBytes[i] * toWeight + fullWeight / 2;
        outBytes[i] = uint8_t(sum >> weightBits);
    }
}

void mixEvenly(const Pixel* from, const Pixel* to, Pixel* out, size_t count, int weight)
{
    mixBytes(from, to, out, count, [weight](size_t) { return ByteWeight(weight); });
}

} // namespace

Picture::Picture(uint32_t width, uint32_t height)
    : SQImage{nullptr, width, height, uint32_t(width * sizeof(Pixel))},
      storage(size_t(width) * height)
{
    // Set here because the base is built before the storage. A move hands over the vector's
    // buffer, so the pointer stays right in the new picture.
    pixels = reinterpret_cast<uint8_t*>(storage.data());
}

void fillPicture(const SQImage& target, Pixel color)
{
    for (uint32_t y = 0; y < target.height; ++y)
        std::fill_n(rowOf(target, y), target.width, color);
}

void copyPicture(const SQImage& source, const SQImage& target, int right, int down)
{
    // With right = -3 the copy runs from source column 3 to target column 0. A shift by the whole
    // width or more leaves nothing to copy.
    const int columns = int(target.width) - std::abs(right);
    const int rows = int(target.height) - std::abs(down);
    for (int y = 0; y < rows && columns > 0; ++y)
        std::copy_n(rowOf(source, y + std::max(-down, 0)) + std::max(-right, 0), columns,
                    rowOf(target, y + std::max(down, 0)) + std::max(right, 0));
}

void mixRow(const Pixel* from, const Pixel* to, Pixel* out, size_t count, const ByteWeight* weights)
{
    // i counts bytes, so `weights` must hold four entries for each pixel.
    mixBytes(from, to, out, count, [weights](size_t i) { return weights[i]; });
}

void mixPictures(const SQImage& from, const SQImage& to, const SQImage& target, int weight)
{
    for (uint32_t y = 0; y < target.height; ++y)
        mixEvenly(rowOf(from, y), rowOf(to, y), rowOf(target, y), target.width, weight);
}

void mixWithColor(const SQImage& from, Pixel color, const SQImage& target, int weight)
{
    const std::vector<Pixel> colorRow(target.width, color);
    for (uint32_t y = 0; y < target.height; ++y)
        mixEvenly(rowOf(from, y), colorRow.data(), rowOf(target, y), target.width, weight);
}
