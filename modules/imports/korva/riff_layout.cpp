#include "imports/korva/riff_layout.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int64_t headSize = 12;
// Heads lie close together in a file's header, and far apart where chunks of packets lie between.
constexpr int64_t bufferSize = 16 * 1024;
// A file holds a few dozen chunks as a rule, and room to write more into later. Beyond this many,
// a walk stops and tells no more.
constexpr int mostChunks = 4'000'000;
constexpr int mostRiffChunks = 4096;

int64_t littleEndian32(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | int64_t{bytes[3]} << 24;
}

// Heads read through a window of the file, which moves on only, as the walk does.
class HeadReader {
public:
    HeadReader(const ReadAt& read, int64_t size) : read(read), size(size) {}

    // The twelve bytes at that place, or null where the file ends first.
    const uint8_t* headAt(int64_t place)
    {
        if (place < 0 || place > size - headSize)
            return nullptr;
        if (place < windowStart || place + headSize > windowStart + std::ssize(window)) {
            window.resize(static_cast<size_t>(std::min(bufferSize, size - place)));
            window.resize(read(place, window));
            windowStart = place;
            if (std::ssize(window) < headSize)
                return nullptr;
        }
        return window.data() + (place - windowStart);
    }

private:
    const ReadAt& read;
    int64_t size;
    std::vector<uint8_t> window;
    int64_t windowStart = 0;
};

bool named(const uint8_t* bytes, const char* name)
{
    return std::memcmp(bytes, name, 4) == 0;
}

} // namespace

std::vector<RiffPacketList> readRiffPacketLists(const ReadAt& read, int64_t size)
{
    HeadReader heads(read, size);
    std::vector<RiffPacketList> lists;
    int chunks = 0;
    int64_t riff = 0;
    for (int riffs = 0; riffs < mostRiffChunks; ++riffs) {
        const uint8_t* head = heads.headAt(riff);
        if (!head || !named(head, "RIFF"))
            break;
        const int64_t riffEnd = riff + 8 + littleEndian32(head + 4);
        // Every step goes on by eight bytes at least, so no place is visited twice.
        for (int64_t chunk = riff + headSize; chunk < std::min(riffEnd, size); ++chunks) {
            if (chunks == mostChunks)
                return lists;
            head = heads.headAt(chunk);
            if (!head)
                break;
            const int64_t chunkEnd = chunk + 8 + littleEndian32(head + 4);
            if (named(head, "LIST") && named(head + 8, "movi")) {
                lists.push_back({riff, chunk + headSize, chunkEnd});
                if (chunkEnd > size)
                    return lists;
                break;
            }
            chunk = chunkEnd + (chunkEnd & 1);
        }
        riff = riffEnd + (riffEnd & 1);
    }
    return lists;
}

namespace {

constexpr int mostStreams = 100;
// Of a strh: the type, its handler, flags, priority and language, and the initial frames before
// the scale and the rate; then the start, the length, the buffer's size and the quality before
// the size of a sample.
constexpr size_t streamHeaderSize = 48;
constexpr size_t scaleAt = 20;
constexpr size_t rateAt = 24;
constexpr size_t sampleSizeAt = 44;

bool isDigit(uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

bool isFourCc(const uint8_t* bytes)
{
    return std::all_of(bytes, bytes + 4, [](uint8_t byte) { return byte >= ' ' && byte <= '~'; });
}

// The twelve bytes at a place, read on their own: the heads of chunks of packets lie far apart.
bool readHead(const ReadAt& read, int64_t place, int64_t size, std::array<uint8_t, headSize>& head)
{
    if (place < 0 || place > size - 8)
        return false;
    head.fill(0);
    return read(place, head) >= 8;
}

// The streams that the header's hdrl list tells, each in a strl list of its own, in order.
std::vector<RiffStream> readStreams(const ReadAt& read, int64_t size, int64_t riffEnd)
{
    HeadReader heads(read, size);
    std::vector<RiffStream> streams;
    int chunks = 0;
    for (int64_t chunk = headSize; chunk < std::min(riffEnd, size) && chunks < mostChunks;
         ++chunks) {
        const uint8_t* head = heads.headAt(chunk);
        if (!head)
            break;
        const int64_t chunkEnd = chunk + 8 + littleEndian32(head + 4);
        if (named(head, "LIST") && (named(head + 8, "hdrl") || named(head + 8, "strl"))) {
            chunk += headSize;
            continue;
        }
        if (named(head, "LIST") && named(head + 8, "movi"))
            break;
        if (named(head, "strh") && streams.size() < mostStreams) {
            std::array<uint8_t, streamHeaderSize> fields{};
            if (read(chunk + 8, fields) < fields.size())
                break;
            streams.push_back({static_cast<uint32_t>(littleEndian32(&fields[scaleAt])),
                               static_cast<uint32_t>(littleEndian32(&fields[rateAt])),
                               static_cast<uint32_t>(littleEndian32(&fields[sampleSizeAt]))});
        }
        chunk = chunkEnd + (chunkEnd & 1);
    }
    return streams;
}

} // namespace

std::optional<RiffPackets> countRiffPackets(const ReadAt& read, int64_t size)
{
    std::array<uint8_t, headSize> head{};
    if (!readHead(read, 0, size, head) || !named(head.data(), "RIFF"))
        return std::nullopt;
    RiffPackets packets;
    packets.streams = readStreams(read, size, 8 + littleEndian32(&head[4]));
    if (packets.streams.empty())
        return std::nullopt;
    packets.held.resize(packets.streams.size());
    const std::vector<RiffPacketList> lists = readRiffPacketLists(read, size);
    if (lists.empty())
        return std::nullopt;
    // Every step goes on by eight bytes at least, and a list that its size says reaches into the
    // next ends where that begins, so no place is visited twice.
    int chunks = 0;
    for (size_t list = 0; list < lists.size(); ++list) {
        const int64_t next = list + 1 < lists.size() ? lists[list + 1].chunk : size;
        const int64_t end = std::min({lists[list].declaredEnd, size, next});
        for (int64_t chunk = lists[list].start; chunk < end; ++chunks) {
            if (chunks == mostChunks || !readHead(read, chunk, size, head))
                return chunks == mostChunks ? std::nullopt : std::optional(packets);
            const uint8_t* id = head.data();
            const int64_t chunkEnd = chunk + 8 + littleEndian32(id + 4);
            // A group of chunks, as of one moment, holds chunks of its own.
            if (named(id, "LIST")) {
                chunk += headSize;
                continue;
            }
            if (!isFourCc(id))
                return std::nullopt;
            const int stream =
                isDigit(id[0]) && isDigit(id[1]) ? (id[0] - '0') * 10 + (id[1] - '0') : -1;
            // One that the end of the file tore off is read as far as it goes, as FFmpeg does.
            const int64_t bytes = std::max<int64_t>(0, std::min(chunkEnd, end) - chunk - 8);
            if (stream >= 0 && stream < std::ssize(packets.held) &&
                (chunkEnd <= size || bytes > 0)) {
                RiffPackets::Held& held = packets.held[stream];
                ++held.chunks;
                if (bytes > 0) {
                    ++held.filled;
                    held.throughLastFilled = held.chunks;
                }
                held.bytes += bytes;
            }
            chunk = chunkEnd + (chunkEnd & 1);
        }
    }
    return packets;
}
