#include "imports/korva/matroska_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace {

constexpr uint32_t ebmlId = 0x1A45DFA3;
constexpr uint32_t segmentId = 0x18538067;
constexpr uint32_t seekHeadId = 0x114D9B74;
constexpr uint32_t seekId = 0x4DBB;
constexpr uint32_t seekIdId = 0x53AB;
constexpr uint32_t seekPositionId = 0x53AC;
constexpr uint32_t cuesId = 0x1C53BB6B;
constexpr uint32_t clusterId = 0x1F43B675;
constexpr uint32_t timecodeId = 0xE7;
constexpr uint32_t checksumId = 0xBF;
constexpr int64_t unknownSize = -1;
constexpr size_t longestId = 4;
constexpr size_t longestSize = 8;
// A list of places is a few hundred bytes; one far larger is no such list.
constexpr int64_t largestSeekHead = 64 * 1024;
constexpr int64_t searchWindow = 64 * 1024;
// A header holds a few parts, and some space to write more into later.
constexpr int mostHeaderElements = 1000;
constexpr std::array<uint8_t, 4> clusterBytes{0x1F, 0x43, 0xB6, 0x75};

// An element's identifier, the size of its content, and the length of both.
struct Head {
    uint32_t id = 0;
    int64_t size = 0;
    size_t length = 0;
};

struct Number {
    uint64_t value = 0;
    size_t length = 0;
};

// The leading zeros of its first byte tell a number's length. An identifier keeps that mark.
std::optional<Number> readNumber(std::span<const uint8_t> bytes, bool keepsMark, size_t longest)
{
    if (bytes.empty() || bytes[0] == 0)
        return std::nullopt;
    const auto length = static_cast<size_t>(std::countl_zero(bytes[0])) + 1;
    if (length > longest || length > bytes.size())
        return std::nullopt;
    Number number{keepsMark ? bytes[0] : bytes[0] & (0xFFu >> length), length};
    for (size_t byte = 1; byte < length; ++byte)
        number.value = number.value << 8 | bytes[byte];
    return number;
}

std::optional<Head> readHead(std::span<const uint8_t> bytes)
{
    const std::optional<Number> id = readNumber(bytes, true, longestId);
    if (!id)
        return std::nullopt;
    const std::optional<Number> size = readNumber(bytes.subspan(id->length), false, longestSize);
    if (!size)
        return std::nullopt;
    // All ones: a writer that could not go back to tell.
    const bool unknown = size->value == (uint64_t{1} << (7 * size->length)) - 1;
    return Head{static_cast<uint32_t>(id->value),
                unknown ? unknownSize : static_cast<int64_t>(size->value),
                id->length + size->length};
}

std::optional<Head> headAt(const ReadAt& read, int64_t place)
{
    std::array<uint8_t, longestId + longestSize> bytes{};
    return readHead(std::span(bytes).first(read(place, bytes)));
}

uint64_t unsignedOf(std::span<const uint8_t> bytes)
{
    uint64_t value = 0;
    for (const uint8_t byte : bytes)
        value = value << 8 | byte;
    return value;
}

// Calls `visit` with the head and content of each element of `bytes` that lies wholly in them.
template <class Visit>
void forEachElement(std::span<const uint8_t> bytes, Visit visit)
{
    while (const std::optional<Head> head = readHead(bytes)) {
        if (head->size == unknownSize ||
            static_cast<uint64_t>(head->size) > bytes.size() - head->length)
            return;
        visit(*head, bytes.subspan(head->length, head->size));
        bytes = bytes.subspan(head->length + head->size);
    }
}

struct Places {
    std::vector<int64_t> cues;
    std::vector<int64_t> seekHeads;
};

// A list of where the segment's parts begin, counted from the start of its content.
void notePlaces(const ReadAt& read, int64_t place, const Head& head, int64_t segmentStart,
                Places& places)
{
    if (head.size == unknownSize || head.size > largestSeekHead)
        return;
    std::vector<uint8_t> content(head.size);
    content.resize(read(place + static_cast<int64_t>(head.length), content));
    forEachElement(content, [&](const Head& seek, std::span<const uint8_t> entry) {
        if (seek.id != seekId)
            return;
        std::optional<uint64_t> id;
        std::optional<uint64_t> position;
        forEachElement(entry, [&](const Head& field, std::span<const uint8_t> value) {
            if (field.id == seekIdId && value.size() <= longestId)
                id = unsignedOf(value);
            if (field.id == seekPositionId && value.size() <= longestSize)
                position = unsignedOf(value);
        });
        if (!id || !position || *position > static_cast<uint64_t>(INT64_MAX - segmentStart))
            return;
        const int64_t at = segmentStart + static_cast<int64_t>(*position);
        if (*id == cuesId)
            places.cues.push_back(at);
        if (*id == seekHeadId)
            places.seekHeads.push_back(at);
    });
}

// A cluster begins with its time, which a check sum may precede.
bool isClusterAt(const ReadAt& read, int64_t place)
{
    std::array<uint8_t, 32> buffer{};
    std::span<const uint8_t> bytes = std::span(buffer).first(read(place, buffer));
    const std::optional<Head> cluster = readHead(bytes);
    if (!cluster || cluster->id != clusterId)
        return false;
    bytes = bytes.subspan(cluster->length);
    std::optional<Head> child = readHead(bytes);
    if (child && child->id == checksumId) {
        if (child->size != 4 || bytes.size() < child->length + 4)
            return false;
        bytes = bytes.subspan(child->length + 4);
        child = readHead(bytes);
    }
    return child && child->id == timecodeId && child->size >= 1 &&
           child->size <= static_cast<int64_t>(longestSize);
}

} // namespace

std::optional<MatroskaLayout> readMatroskaLayout(const ReadAt& read, int64_t size)
{
    const std::optional<Head> ebml = headAt(read, 0);
    if (!ebml || ebml->id != ebmlId || ebml->size == unknownSize)
        return std::nullopt;
    const int64_t segmentPlace = static_cast<int64_t>(ebml->length) + ebml->size;
    const std::optional<Head> segment = headAt(read, segmentPlace);
    if (!segment || segment->id != segmentId)
        return std::nullopt;
    const int64_t segmentStart = segmentPlace + static_cast<int64_t>(segment->length);
    const int64_t segmentEnd =
        segment->size == unknownSize ? size : std::min(size, segmentStart + segment->size);

    MatroskaLayout layout;
    Places places;
    for (int64_t place = segmentStart, elements = 0;; ++elements) {
        const std::optional<Head> head = headAt(read, place);
        if (!head || place >= segmentEnd || elements == mostHeaderElements)
            return std::nullopt;
        if (head->id == clusterId) {
            layout.firstCluster = place;
            break;
        }
        if (head->size == unknownSize)
            return std::nullopt;
        if (head->id == seekHeadId)
            notePlaces(read, place, *head, segmentStart, places);
        if (head->id == cuesId)
            places.cues.push_back(place);
        place += static_cast<int64_t>(head->length) + head->size;
    }
    // The first list may point to a second one, as at the end of the file, which holds the rest.
    const std::vector<int64_t> further = places.seekHeads;
    for (const int64_t place : further) {
        const std::optional<Head> head = headAt(read, place);
        if (head && head->id == seekHeadId)
            notePlaces(read, place, *head, segmentStart, places);
    }
    layout.indexed = std::ranges::any_of(places.cues, [&](int64_t place) {
        const std::optional<Head> head = headAt(read, place);
        return head && head->id == cuesId && head->size != unknownSize &&
               place + static_cast<int64_t>(head->length) + head->size <= size;
    });
    return layout;
}

std::vector<int64_t> findClustersFromEnd(const ReadAt& read, int64_t size,
                                         const MatroskaLayout& layout, size_t most,
                                         int64_t farthest)
{
    const int64_t stop = std::max(layout.firstCluster, size - farthest);
    std::vector<uint8_t> window;
    std::vector<int64_t> found;
    for (int64_t end = size; end > stop;) {
        const int64_t start = std::max(stop, end - searchWindow);
        // With the bytes of a cluster's identifier that begins just before `end`.
        window.resize(static_cast<size_t>(std::min(size, end + 3) - start));
        window.resize(read(start, window));
        const auto last = std::min(end - start, static_cast<int64_t>(window.size()) - 3);
        for (int64_t offset = last - 1; offset >= 0; --offset) {
            if (!std::equal(clusterBytes.begin(), clusterBytes.end(), window.begin() + offset))
                continue;
            if (!isClusterAt(read, start + offset))
                continue;
            found.push_back(start + offset);
            if (found.size() == most)
                return found;
        }
        end = start;
    }
    return found;
}

std::optional<uint64_t> clusterTimecodeAt(const ReadAt& read, int64_t place)
{
    if (!isClusterAt(read, place))
        return std::nullopt;
    std::array<uint8_t, 32> buffer{};
    std::span<const uint8_t> bytes = std::span(buffer).first(read(place, buffer));
    bytes = bytes.subspan(readHead(bytes)->length);
    std::optional<Head> child = readHead(bytes);
    if (child->id == checksumId) {
        bytes = bytes.subspan(child->length + 4);
        child = readHead(bytes);
    }
    bytes = bytes.subspan(child->length);
    if (bytes.size() < static_cast<size_t>(child->size))
        return std::nullopt;
    return unsignedOf(bytes.first(child->size));
}
