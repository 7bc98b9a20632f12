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
// The key of an essence element, but for its version at `versionAt`; its last four bytes tell its
// track.
constexpr std::array<uint8_t, 12> elementKey = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02,
                                                0x01, 0x01, 0x0D, 0x01, 0x03, 0x01};
constexpr size_t versionAt = 7;
// Enough for a walk over a few hours of pictures with their sound, and the sets between them.
constexpr int64_t mostTriplets = 8'000'000;

uint64_t bigEndian(std::span<const uint8_t> bytes)
{
    uint64_t value = 0;
    for (const uint8_t byte : bytes)
        value = value << 8 | byte;
    return value;
}

// The head of the file, read once: enough for the header partition's pack wherever the run-in ends.
std::vector<uint8_t> readHead(const ReadAt& read, int64_t size)
{
    const size_t wanted = longestRunIn + keySize + 1 + longestBerLength + footerPlaceAt + 8;
    std::vector<uint8_t> head(static_cast<size_t>(std::clamp<int64_t>(size, 0, wanted)));
    head.resize(read(0, head));
    return head;
}

// Where the header partition's pack begins in the head.
std::optional<size_t> headerPartitionAt(const std::vector<uint8_t>& head)
{
    const auto searched = head.begin() + std::min(head.size(), longestRunIn + keySize);
    const auto key = std::search(head.begin(), searched, partitionKey.begin(), partitionKey.end());
    const auto at = static_cast<size_t>(key - head.begin());
    if (key == searched || at + keySize + 1 > head.size() ||
        head[at + partitionKey.size()] != headerPartition)
        return std::nullopt;
    return at;
}

// How many bytes a BER length that begins with `first` takes, that byte included; none where no
// length of at most eight bytes begins so.
std::optional<size_t> berSize(uint8_t first)
{
    if (!(first & 0x80))
        return 1;
    const size_t lengthBytes = first & 0x7F;
    if (lengthBytes == 0 || lengthBytes > longestBerLength)
        return std::nullopt;
    return 1 + lengthBytes;
}

bool isElementKey(std::span<const uint8_t> key)
{
    for (size_t at = 0; at < elementKey.size(); ++at) {
        if (at != versionAt && key[at] != elementKey[at])
            return false;
    }
    return true;
}

uint32_t trackOf(std::span<const uint8_t> key)
{
    return static_cast<uint32_t>(bigEndian(key.subspan(elementKey.size(), 4)));
}

} // namespace

std::optional<int64_t> readMxfFooterPlace(const ReadAt& read, int64_t size)
{
    const std::vector<uint8_t> head = readHead(read, size);
    const std::optional<size_t> at = headerPartitionAt(head);
    if (!at)
        return std::nullopt;
    const std::optional<size_t> lengthSize = berSize(head[*at + keySize]);
    const size_t value = *at + keySize + lengthSize.value_or(0);
    if (!lengthSize || value + footerPlaceAt + 8 > head.size())
        return std::nullopt;
    const uint64_t footer = bigEndian(std::span(head).subspan(value + footerPlaceAt, 8));
    // Places are counted from the header partition, after the run-in.
    if (footer == 0 || footer > static_cast<uint64_t>(INT64_MAX) - *at)
        return std::nullopt;
    return static_cast<int64_t>(*at + footer);
}

std::optional<std::map<uint32_t, MxfElements>> countMxfElements(const ReadAt& read, int64_t size,
                                                                const std::vector<uint32_t>& tracks)
{
    const std::optional<size_t> first = headerPartitionAt(readHead(read, size));
    if (!first)
        return std::nullopt;
    // Of each triplet, the end of its key, which tells an element's track, and its length of the
    // usual four bytes, in one read; a longer length is read on, and the key of an element of a
    // track that is counted is read whole.
    constexpr size_t tailAt = keySize - 4;
    constexpr size_t usualTail = 4 + 4;
    std::map<uint32_t, MxfElements> elements;
    for (const uint32_t track : tracks)
        elements[track] = {};
    int64_t lastElement = -1;
    int64_t lastElementEnd = 0;
    int64_t widestStep = 0;
    int64_t triplets = 0;
    // Each step goes on beyond the head that it read, so no place is visited twice.
    for (auto place = static_cast<int64_t>(*first); place < size; ++triplets) {
        if (triplets == mostTriplets)
            return std::nullopt;
        std::array<uint8_t, keySize + 1 + longestBerLength> head{};
        size_t known = tailAt + read(place + tailAt, std::span(head).subspan(tailAt, usualTail));
        // A head torn off by the end tells no packet, nor does FFmpeg read one from it.
        if (known < keySize + 1)
            break;
        const std::optional<size_t> lengthSize = berSize(head[keySize]);
        if (!lengthSize)
            return std::nullopt;
        const size_t headSize = keySize + *lengthSize;
        if (known < headSize && place + static_cast<int64_t>(known) < size)
            known += read(place + static_cast<int64_t>(known),
                          std::span(head).subspan(known, headSize - known));
        if (known < headSize)
            break;
        const uint64_t length =
            *lengthSize == 1 ? head[keySize]
                             : bigEndian(std::span(head).subspan(keySize + 1, *lengthSize - 1));
        const int64_t value = place + static_cast<int64_t>(headSize);
        const int64_t left = size - value;
        const bool reachesEnd = length >= static_cast<uint64_t>(left);
        const auto counted = elements.find(trackOf(head));
        if (counted != elements.end()) {
            if (read(place, std::span(head).first(tailAt)) < tailAt || !isElementKey(head))
                return std::nullopt;
            const int64_t bytes = reachesEnd ? left : static_cast<int64_t>(length);
            // One with no bytes in the file is none that FFmpeg hands out.
            if (bytes > 0 || !reachesEnd) {
                ++counted->second.count;
                counted->second.bytes += bytes;
                if (lastElement >= 0)
                    widestStep = std::max(widestStep, place - lastElement);
                lastElement = place;
                lastElementEnd = value + bytes;
            }
        }
        if (reachesEnd)
            break;
        place = value + static_cast<int64_t>(length);
    }
    // The end of a file cut short lies within a step or two of its last element. A walk that a
    // spoiled length led astray, whose keys it no longer meets, ends far from it: FFmpeg would
    // look for the next key there, and the walk tells nothing.
    constexpr int64_t slack = 64 * 1024;
    if (lastElement < 0 || size - lastElementEnd > 2 * widestStep + slack)
        return std::nullopt;
    return elements;
}

std::optional<uint32_t> mxfElementTrackAt(const ReadAt& read, int64_t place)
{
    std::array<uint8_t, keySize> key{};
    if (place < 0 || read(place, key) < key.size() || !isElementKey(key))
        return std::nullopt;
    return trackOf(key);
}
