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
