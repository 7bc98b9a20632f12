#include "imports/korva/mxf_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// A file may begin with a run-in of at most this many bytes before its header partition.
constexpr size_t longestRunIn = 65536;
// The key of a partition pack, up to the byte that tells the kind of partition.
constexpr std::array<uint8_t, 13> partitionKey = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01,
                                                  0x01, 0x0D, 0x01, 0x02, 0x01, 0x01};
constexpr uint8_t headerPartition = 0x02;
constexpr size_t keySize = 16;
// After the versions, the size of the KAG, this partition's place and the previous one's.
constexpr size_t footerPlaceAt = 2 + 2 + 4 + 8 + 8;
constexpr size_t longestBerLength = 8;

uint64_t bigEndian(std::span<const uint8_t> bytes)
{
    uint64_t value = 0;
    for (const uint8_t byte : bytes)
        value = value << 8 | byte;
    return value;
}

} // namespace

std::optional<int64_t> readMxfFooterPlace(const ReadAt& read, int64_t size)
{
    // The head, read once: the pack's key wherever the run-in ends, its length and its fields.
    const size_t wanted = longestRunIn + keySize + 1 + longestBerLength + footerPlaceAt + 8;
    std::vector<uint8_t> head(static_cast<size_t>(std::clamp<int64_t>(size, 0, wanted)));
    head.resize(read(0, head));
    const auto searched = head.begin() + std::min(head.size(), longestRunIn + keySize);
    const auto key = std::search(head.begin(), searched, partitionKey.begin(), partitionKey.end());
    const size_t at = static_cast<size_t>(key - head.begin());
    if (key == searched || at + keySize + 1 > head.size() ||
        head[at + partitionKey.size()] != headerPartition)
        return std::nullopt;
    size_t value = at + keySize + 1;
    const uint8_t first = head[at + keySize];
    if (first & 0x80) {
        const size_t lengthBytes = first & 0x7F;
        if (lengthBytes == 0 || lengthBytes > longestBerLength)
            return std::nullopt;
        value += lengthBytes;
    }
    if (value + footerPlaceAt + 8 > head.size())
        return std::nullopt;
    const uint64_t footer = bigEndian(std::span(head).subspan(value + footerPlaceAt, 8));
    // Places are counted from the header partition, after the run-in.
    if (footer == 0 || footer > static_cast<uint64_t>(INT64_MAX) - at)
        return std::nullopt;
    return static_cast<int64_t>(at + footer);
}
