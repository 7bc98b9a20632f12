#include "imports/korva/matroska_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <ranges>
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
constexpr uint32_t tracksId = 0x1654AE6B;
constexpr uint32_t attachmentsId = 0x1941A469;
constexpr uint32_t trackEntryId = 0xAE;
constexpr uint32_t trackNumberId = 0xD7;
constexpr uint32_t timecodeId = 0xE7;
constexpr uint32_t checksumId = 0xBF;
constexpr uint32_t simpleBlockId = 0xA3;
constexpr uint32_t blockGroupId = 0xA0;
constexpr uint32_t blockId = 0xA1;
// A cluster's place, the size of the one before, its silent tracks and room to write into.
constexpr uint32_t clusterFields[] = {0xA7, 0xAB, 0x5854, 0xEC};
// All that a cluster holds: those, its time, its check sum and its blocks.
constexpr uint32_t clusterParts[] = {0xA7, 0xAB, 0x5854, 0xEC, 0xE7, 0xBF, 0xA3, 0xA0, 0xAF};
// A cluster holds a few hundred blocks as a rule; where one of unknown size holds more, where it
// ends is not looked for.
constexpr int mostClusterParts = 10000;
constexpr int64_t unknownSize = -1;
constexpr size_t longestId = 4;
constexpr size_t longestSize = 8;
// A list of places is a few hundred bytes; one far larger is no such list.
constexpr int64_t largestSeekHead = 64 * 1024;
constexpr int64_t searchWindow = 64 * 1024;
// As much as a cluster's head and that of its first block take.
constexpr size_t clusterHeadBytes = 64;
// A header holds a few parts, and some space to write more into later.
constexpr int mostHeaderElements = 1000;
// The parts that lists of places may point to: a file has a handful of them.
constexpr size_t mostListedParts = 64;
// The tracks of a file take a few kilobytes; those of one with far more are not looked at.
constexpr int64_t largestTracks = 256 * 1024;
constexpr size_t mostTracks = 1024;
constexpr std::array<uint8_t, 4> clusterBytes{0x1F, 0x43, 0xB6, 0x75};
// The parts of an index that hold others: a point, its places in the tracks, a reference.
constexpr uint32_t cueMasters[] = {0xBB, 0xB7, 0xDB};
// An index takes some bytes for each key frame: a few megabytes for a long film. One larger is
// taken as it is.
constexpr int64_t largestCheckedCues = 4 * 1024 * 1024;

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

// True where the elements fill the bytes exactly, each of a known size, and so do those that they
// hold in turn. FFmpeg reads an index whole or not at all: one damaged element leaves it without.
bool fillsExactly(std::span<const uint8_t> bytes, int depth = 0)
{
    constexpr int deepest = 3;
    while (!bytes.empty()) {
        const std::optional<Head> head = readHead(bytes);
        if (!head || head->size == unknownSize ||
            static_cast<uint64_t>(head->size) > bytes.size() - head->length)
            return false;
        const auto content = bytes.subspan(head->length, head->size);
        if (std::ranges::count(cueMasters, head->id) > 0 &&
            (depth == deepest || !fillsExactly(content, depth + 1)))
            return false;
        bytes = bytes.subspan(head->length + head->size);
    }
    return true;
}

// An index that lies wholly in the file, and that FFmpeg can read.
bool isWholeIndex(const ReadAt& read, int64_t place, int64_t size)
{
    const std::optional<Head> head = headAt(read, place);
    if (!head || head->id != cuesId || head->size == unknownSize ||
        place + static_cast<int64_t>(head->length) + head->size > size)
        return false;
    if (head->size > largestCheckedCues)
        return true;
    std::vector<uint8_t> content(head->size);
    if (read(place + static_cast<int64_t>(head->length), content) != content.size())
        return false;
    return fillsExactly(content);
}

// Each place is noted once, and no more than a file has of them.
struct Places {
    std::vector<int64_t> cues;
    std::vector<int64_t> seekHeads;

    void note(std::vector<int64_t>& list, int64_t place)
    {
        if (listed.size() >= mostListedParts || std::ranges::count(listed, place) > 0)
            return;
        listed.push_back(place);
        list.push_back(place);
    }

private:
    std::vector<int64_t> listed;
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
            places.note(places.cues, at);
        if (*id == seekHeadId)
            places.note(places.seekHeads, at);
    });
}

// The numbers of the tracks that the Tracks element lists.
std::vector<uint64_t> trackNumbers(const ReadAt& read, int64_t place, const Head& head)
{
    std::vector<uint64_t> numbers;
    if (head.size == unknownSize || head.size > largestTracks)
        return numbers;
    std::vector<uint8_t> content(head.size);
    content.resize(read(place + static_cast<int64_t>(head.length), content));
    forEachElement(content, [&](const Head& entry, std::span<const uint8_t> fields) {
        if (entry.id != trackEntryId || numbers.size() == mostTracks)
            return;
        forEachElement(fields, [&](const Head& field, std::span<const uint8_t> value) {
            if (field.id == trackNumberId && !value.empty() && value.size() <= longestSize)
                numbers.push_back(unsignedOf(value));
        });
    });
    return numbers;
}

// A cluster begins with its time, which a check sum may precede, and then its first block, which
// tells its track. All of that lies within the cluster where its size is known.
std::optional<MatroskaCluster> clusterAt(std::span<const uint8_t> bytes, int64_t place,
                                         const MatroskaLayout& layout)
{
    bytes = bytes.first(std::min(bytes.size(), clusterHeadBytes));
    const std::optional<Head> cluster = readHead(bytes);
    if (!cluster || cluster->id != clusterId)
        return std::nullopt;
    bytes = bytes.subspan(cluster->length);
    if (cluster->size != unknownSize && static_cast<uint64_t>(cluster->size) < bytes.size())
        bytes = bytes.first(cluster->size);
    // The element's content, where it lies wholly in the bytes.
    const auto contentOf = [&](const Head& head) -> std::optional<std::span<const uint8_t>> {
        if (head.size == unknownSize ||
            static_cast<uint64_t>(head.size) > bytes.size() - head.length)
            return std::nullopt;
        return bytes.subspan(head.length, head.size);
    };
    std::optional<Head> child = readHead(bytes);
    if (child && child->id == checksumId) {
        if (child->size != 4 || !contentOf(*child))
            return std::nullopt;
        bytes = bytes.subspan(child->length + 4);
        child = readHead(bytes);
    }
    if (!child || child->id != timecodeId || child->size < 1 ||
        child->size > static_cast<int64_t>(longestSize))
        return std::nullopt;
    const std::optional<std::span<const uint8_t>> time = contentOf(*child);
    if (!time)
        return std::nullopt;
    const MatroskaCluster found{place, unsignedOf(*time)};
    bytes = bytes.subspan(child->length + child->size);
    // A cluster cut short after its time holds no block to tell a track.
    if (bytes.empty() || layout.tracks.empty())
        return found;
    // Before the first block, a cluster may tell its place and the size of the one before.
    std::optional<Head> block = readHead(bytes);
    for (int skipped = 0; block && skipped < 4 && std::ranges::count(clusterFields, block->id);
         ++skipped) {
        if (!contentOf(*block))
            return found;
        bytes = bytes.subspan(block->length + block->size);
        if (bytes.empty())
            return found;
        block = readHead(bytes);
    }
    if (block && block->id == blockGroupId) {
        bytes = bytes.subspan(block->length);
        block = readHead(bytes);
    }
    if (!block || (block->id != simpleBlockId && block->id != blockId))
        return std::nullopt;
    const std::optional<Number> track =
        readNumber(bytes.subspan(block->length), false, longestSize);
    if (!track || std::ranges::count(layout.tracks, track->value) == 0)
        return std::nullopt;
    return found;
}

// A cluster of unknown size ends where the first part that no cluster holds begins, or with the
// segment. None where that lies beyond as many parts as a cluster holds.
std::optional<int64_t> endOfUnsizedCluster(const ReadAt& read, int64_t place, int64_t segmentEnd)
{
    for (int parts = 0; parts < mostClusterParts; ++parts) {
        if (place >= segmentEnd)
            return segmentEnd;
        const std::optional<Head> head = headAt(read, place);
        if (!head || head->size == unknownSize)
            return std::nullopt;
        if (std::ranges::count(clusterParts, head->id) == 0)
            return place;
        place += static_cast<int64_t>(head->length) + head->size;
    }
    return std::nullopt;
}

// True when no cluster follows that at `place` up to the segment's end, by the sizes of the
// parts after it; `elements` of the header were read already.
bool isLastCluster(const ReadAt& read, int64_t place, const Head& cluster, int64_t segmentEnd,
                   int64_t elements)
{
    for (Head head = cluster;; ++elements) {
        const int64_t content = place + static_cast<int64_t>(head.length);
        std::optional<int64_t> end;
        if (head.size != unknownSize)
            end = head.size >= segmentEnd - content ? segmentEnd : content + head.size;
        else if (head.id == clusterId)
            end = endOfUnsizedCluster(read, content, segmentEnd);
        if (!end)
            return false;
        if (*end >= segmentEnd)
            return true;
        place = *end;
        const std::optional<Head> next = headAt(read, place);
        if (!next || next->id == clusterId || elements == mostHeaderElements)
            return false;
        head = *next;
    }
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
            layout.oneCluster = isLastCluster(read, place, *head, segmentEnd, elements);
            break;
        }
        if (head->size == unknownSize)
            return std::nullopt;
        if (head->id == seekHeadId)
            places.note(places.seekHeads, place);
        if (head->id == cuesId)
            places.note(places.cues, place);
        if (head->id == tracksId && layout.tracks.empty())
            layout.tracks = trackNumbers(read, place, *head);
        const int64_t end = place + static_cast<int64_t>(head->length) + head->size;
        if (head->id == attachmentsId && end <= segmentEnd)
            layout.attachments.emplace_back(place, end);
        place += static_cast<int64_t>(head->length) + head->size;
    }
    // The first list may point to a second one, as at the end of the file, which holds the rest.
    // Each is read once, and one that overlaps a list already read is no list of its own.
    std::vector<std::pair<int64_t, int64_t>> listsRead;
    for (size_t list = 0; list < places.seekHeads.size(); ++list) {
        const int64_t place = places.seekHeads[list];
        const std::optional<Head> head = headAt(read, place);
        if (!head || head->id != seekHeadId || head->size == unknownSize)
            continue;
        const int64_t end = place + static_cast<int64_t>(head->length) + head->size;
        if (std::ranges::any_of(listsRead, [&](const auto& span) {
                return place < span.second && span.first < end;
            }))
            continue;
        listsRead.emplace_back(place, end);
        notePlaces(read, place, *head, segmentStart, places);
    }
    layout.indexed = std::ranges::any_of(
        places.cues, [&](int64_t place) { return isWholeIndex(read, place, size); });
    return layout;
}

std::vector<MatroskaCluster> findClustersFromEnd(const ReadAt& read, int64_t size,
                                                 const MatroskaLayout& layout, size_t most,
                                                 int64_t farthest, uint64_t longestStep)
{
    const int64_t stop = std::max(layout.firstCluster, size - farthest);
    std::vector<uint8_t> window;
    // The last first.
    std::vector<MatroskaCluster> found;
    for (int64_t end = size; end > stop;) {
        const int64_t start = std::max(stop, end - searchWindow);
        // With the head of a cluster that begins just before `end`.
        const auto reach = static_cast<int64_t>(clusterHeadBytes);
        window.resize(static_cast<size_t>(std::min(size, end + reach) - start));
        window.resize(read(start, window));
        const auto last = std::min(end - start, static_cast<int64_t>(window.size()) - 3);
        for (int64_t offset = last - 1; offset >= 0; --offset) {
            if (!std::equal(clusterBytes.begin(), clusterBytes.end(), window.begin() + offset))
                continue;
            const std::optional<MatroskaCluster> cluster =
                clusterAt(std::span(window).subspan(offset), start + offset, layout);
            if (!cluster)
                continue;
            // A cluster whose time is behind that of the one before it, or far after it, is none,
            // and so the one before the first that is asked for is looked for too.
            const auto follows = [&](const MatroskaCluster& later) {
                return later.timecode >= cluster->timecode &&
                       later.timecode - cluster->timecode <= longestStep;
            };
            while (!found.empty() && !follows(found.back()))
                found.pop_back();
            found.push_back(*cluster);
            if (found.size() > most)
                break;
        }
        if (found.size() > most)
            break;
        end = start;
    }
    found.resize(std::min(found.size(), most));
    return found;
}

namespace {

// The walk over the heads of the parts from `from` on. Where `junkEnds`, a head that is no part's,
// or a cluster that does not follow the one before, ends it; otherwise nothing is found then.
WalkedClusters walkClusters(const ReadAt& read, int64_t size, const MatroskaLayout& layout,
                            int64_t from, size_t most, uint64_t longestStep, bool junkEnds)
{
    // Clusters follow the last one that an index lists for seconds, a few dozen of them; from the
    // first, a few hours of them.
    constexpr int mostParts = 100'000;
    std::vector<MatroskaCluster> walked;
    std::optional<int64_t> junk;
    std::array<uint8_t, clusterHeadBytes> bytes{};
    // Every step goes on by the length of a head at least, so no place is visited twice.
    int64_t place = std::max(from, layout.firstCluster);
    for (int parts = 0; place < size; ++parts) {
        if (parts == mostParts)
            return {};
        const std::span<const uint8_t> held = std::span(bytes).first(read(place, bytes));
        const std::optional<Head> head = readHead(held);
        std::optional<MatroskaCluster> cluster;
        if (head && head->id == clusterId)
            cluster = clusterAt(held, place, layout);
        const bool follows =
            cluster &&
            (walked.empty() || (cluster->timecode >= walked.back().timecode &&
                                cluster->timecode - walked.back().timecode <= longestStep));
        if (!head || (head->id == clusterId && !follows)) {
            if (!junkEnds)
                return {};
            junk = place;
            break;
        }
        const int64_t content = place + static_cast<int64_t>(head->length);
        if (cluster)
            walked.push_back(*cluster);
        std::optional<int64_t> end;
        if (head->size != unknownSize)
            end = head->size >= size - content ? size : content + head->size;
        else if (head->id == clusterId)
            end = endOfUnsizedCluster(read, content, size);
        if (!end)
            return {};
        place = *end;
    }
    if (walked.empty())
        return {};
    return {{walked.rbegin(), walked.rbegin() + std::min(walked.size(), most)}, junk};
}

} // namespace

std::vector<MatroskaCluster> walkClustersFrom(const ReadAt& read, int64_t size,
                                              const MatroskaLayout& layout, int64_t from,
                                              size_t most, uint64_t longestStep)
{
    return walkClusters(read, size, layout, from, most, longestStep, false).last;
}

WalkedClusters walkClustersToJunk(const ReadAt& read, int64_t size, const MatroskaLayout& layout,
                                  size_t most, uint64_t longestStep)
{
    return walkClusters(read, size, layout, layout.firstCluster, most, longestStep, true);
}

namespace {

constexpr uint32_t blockDurationId = 0x9B;
constexpr uint8_t lacingBits = 0x06;
// The track's number, the block's time and its flags.
constexpr size_t blockHeadBytes = longestSize + 3;

// The block whose content begins at `content` and runs to `end`, of a cluster whose time is
// `clusterTime`.
std::optional<MatroskaBlock> blockAt(const ReadAt& read, int64_t content, int64_t end,
                                     int64_t clusterTime)
{
    std::array<uint8_t, blockHeadBytes> bytes{};
    const std::span<const uint8_t> held =
        std::span(bytes).first(read(content, std::span(bytes).first(static_cast<size_t>(
                                                 std::min<int64_t>(bytes.size(), end - content)))));
    const std::optional<Number> track = readNumber(held, false, longestSize);
    if (!track || held.size() < track->length + 3)
        return std::nullopt;
    const auto relative = static_cast<int16_t>(held[track->length] << 8 | held[track->length + 1]);
    const uint8_t flags = held[track->length + 2];
    return MatroskaBlock{content, track->value, clusterTime + relative, std::nullopt,
                         (flags & lacingBits) != 0};
}

} // namespace

std::optional<std::vector<MatroskaBlock>> readClusterBlocks(const ReadAt& read, int64_t size,
                                                            int64_t place, size_t most)
{
    std::array<uint8_t, clusterHeadBytes> bytes{};
    const std::span<const uint8_t> held = std::span(bytes).first(read(place, bytes));
    const std::optional<Head> cluster = readHead(held);
    if (!cluster || cluster->id != clusterId)
        return std::nullopt;
    const int64_t content = place + static_cast<int64_t>(cluster->length);
    const int64_t end = cluster->size == unknownSize || cluster->size >= size - content
                            ? size
                            : content + cluster->size;
    std::optional<int64_t> clusterTime;
    std::vector<MatroskaBlock> blocks;
    // Every step goes on by the length of a head at least, so no place is visited twice.
    for (int64_t at = content; at < end && blocks.size() < most;) {
        const std::optional<Head> head = headAt(read, at);
        // A cluster of unknown size ends where a part that no cluster holds begins.
        if (!head || std::ranges::count(clusterParts, head->id) == 0 || head->size == unknownSize)
            break;
        const int64_t partContent = at + static_cast<int64_t>(head->length);
        if (head->size > end - partContent)
            break;
        const int64_t partEnd = partContent + head->size;
        if (head->id == timecodeId && head->size >= 1 &&
            head->size <= static_cast<int64_t>(longestSize)) {
            std::array<uint8_t, longestSize> time{};
            const auto length = static_cast<size_t>(head->size);
            if (read(partContent, std::span(time).first(length)) != length)
                break;
            clusterTime = static_cast<int64_t>(unsignedOf(std::span(time).first(length)) &
                                               (uint64_t{INT64_MAX} >> 1));
        }
        std::optional<MatroskaBlock> block;
        if (head->id == simpleBlockId && clusterTime)
            block = blockAt(read, partContent, partEnd, *clusterTime);
        if (head->id == blockGroupId && clusterTime) {
            // A group holds its block and what tells more of it, as how long it lasts.
            std::optional<int64_t> duration;
            for (int64_t inner = partContent; inner < partEnd;) {
                const std::optional<Head> part = headAt(read, inner);
                if (!part || part->size == unknownSize ||
                    part->size > partEnd - inner - static_cast<int64_t>(part->length))
                    break;
                const int64_t partAt = inner + static_cast<int64_t>(part->length);
                if (part->id == blockId)
                    block = blockAt(read, partAt, partAt + part->size, *clusterTime);
                if (part->id == blockDurationId && part->size >= 1 &&
                    part->size <= static_cast<int64_t>(longestSize)) {
                    std::array<uint8_t, longestSize> value{};
                    const auto length = static_cast<size_t>(part->size);
                    if (read(partAt, std::span(value).first(length)) == length)
                        duration = static_cast<int64_t>(unsignedOf(std::span(value).first(length)) &
                                                        (uint64_t{INT64_MAX} >> 1));
                }
                inner = partAt + part->size;
            }
            if (block)
                block->duration = duration;
        }
        if (block)
            blocks.push_back(*block);
        at = partEnd;
    }
    return blocks;
}
