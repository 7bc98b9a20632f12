#include "common/picture.h"

#include <cstdlib>

Picture::Picture(uint32_t width, uint32_t height)
    : SQImage{nullptr, width, height, uint32_t(width * sizeof(Pixel))},
      storage(size_t(width) * height)
{
    pixels = reinterpret_cast<uint8_t*>(storage.data());
}

void fillPicture(const SQImage& target, Pixel color)
{
    for (uint32_t y = 0; y < target.height; ++y)
        std::fill_n(rowOf(target, y), target.width, color);
}

void copyPicture(const SQImage& source, const SQImage& target, int right, int down)
{
    const int columns = int(target.width) - std::abs(right);
    const int rows = int(target.height) - std::abs(down);
    for (int y = 0; y < rows && columns > 0; ++y)
        std::copy_n(rowOf(source, y + std::max(-down, 0)) + std::max(-right, 0), columns,
                    rowOf(target, y + std::max(down, 0)) + std::max(right, 0));
}

// As mix(), but byte by byte in 16 bits, which the compiler turns into vector instructions.
void mixRow(const Pixel* from, const Pixel* to, Pixel* out, size_t count, int weight)
{
    if (weight == 0 || weight == fullWeight) {
        std::copy_n(weight == 0 ? from : to, count, out);
        return;
    }
    const auto* fromBytes = reinterpret_cast<const uint8_t*>(from);
    const auto* toBytes = reinterpret_cast<const uint8_t*>(to);
    auto* outBytes = reinterpret_cast<uint8_t*>(out);
    const auto toWeight = uint16_t(weight);
    const auto fromWeight = uint16_t(fullWeight - weight);
    for (size_t i = 0; i < count * sizeof(Pixel); ++i) {
        const uint16_t sum = fromBytes[i] * fromWeight + toBytes[i] * toWeight + fullWeight / 2;
        outBytes[i] = uint8_t(sum >> weightBits);
    }
}

void mixPictures(const SQImage& from, const SQImage& to, const SQImage& target, int weight)
{
    for (uint32_t y = 0; y < target.height; ++y)
        mixRow(rowOf(from, y), rowOf(to, y), rowOf(target, y), target.width, weight);
}

void mixWithColor(const SQImage& from, Pixel color, const SQImage& target, int weight)
{
    const std::vector<Pixel> colorRow(target.width, color);
    for (uint32_t y = 0; y < target.height; ++y)
        mixRow(rowOf(from, y), colorRow.data(), rowOf(target, y), target.width, weight);
}
