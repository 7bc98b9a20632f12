#include "imports/korva/flv_layout.h"

#include <array>

namespace {

constexpr int64_t fileHeaderSize = 9;
constexpr int64_t sizeFieldSize = 4;
constexpr int64_t tagHeaderSize = 11;
// Of each kind, enough to see how far apart they are.
constexpr size_t timesWanted = 8;
constexpr uint8_t soundTag = 8;
constexpr uint8_t videoTag = 9;
constexpr uint8_t avcCodec = 7;
constexpr uint8_t aacFormat = 10;

uint32_t bigEndian(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int byte = 0; byte < count; ++byte)
        value = value << 8 | bytes[byte];
    return value;
}

} // namespace

std::optional<FlvTail> readFlvTail(const ReadAt& read, int64_t size, int mostTags, int64_t farthest)
{
    const int64_t firstTag = fileHeaderSize + sizeFieldSize;
    FlvTail tail;
    bool ended = false;
    int64_t laterVideo = INT64_MAX;
    int64_t laterSound = INT64_MAX;
    int64_t place = size;
    for (int tags = 0; tags < mostTags; ++tags) {
        std::array<uint8_t, sizeFieldSize> sizeField{};
        if (place - sizeFieldSize < firstTag ||
            read(place - sizeFieldSize, sizeField) != sizeField.size())
            break;
        const int64_t tagSize = bigEndian(sizeField.data(), sizeFieldSize);
        const int64_t tag = place - sizeFieldSize - tagSize;
        // Each step goes back by at least a tag's head, and so visits each place once.
        if (tagSize < tagHeaderSize || tag < firstTag || size - tag > farthest)
            break;
        // The head, and the first bytes of its data: the codec, and for AVC and AAC what kind of
        // packet it holds and when AVC shows it.
        std::array<uint8_t, tagHeaderSize + 5> head{};
        const size_t got = read(tag, head);
        if (got < tagHeaderSize || bigEndian(&head[1], 3) + tagHeaderSize != tagSize)
            break;
        const int64_t time = int64_t{bigEndian(&head[4], 3)} | int64_t{head[7]} << 24;
        const uint8_t type = head[0] & 0x1F;
        // Pictures and sound each come in the order of their times, though not with each other.
        int64_t& later = type == videoTag ? laterVideo : laterSound;
        if ((type == videoTag || type == soundTag) && time > later)
            break;
        if (type == videoTag || type == soundTag)
            later = time;
        ended = true;
        place = tag;
        const size_t dataBytes = got - tagHeaderSize;
        const uint8_t* data = head.data() + tagHeaderSize;
        if (type == videoTag && dataBytes >= 1) {
            const bool avc = (data[0] & 0x0F) == avcCodec;
            if (avc && (dataBytes < 5 || data[1] != 1))
                continue;
            // A signed count of milliseconds.
            const int64_t offset = avc ? static_cast<int32_t>(bigEndian(&data[2], 3) << 8) >> 8 : 0;
            if (tail.video.size() < timesWanted)
                tail.video.push_back(time + offset);
        } else if (type == soundTag && dataBytes >= 1) {
            const bool aac = data[0] >> 4 == aacFormat;
            if (aac && (dataBytes < 2 || data[1] != 1))
                continue;
            if (tail.sound.size() < timesWanted)
                tail.sound.push_back(time);
        }
        if (tail.video.size() == timesWanted && tail.sound.size() == timesWanted)
            break;
    }
    if (!ended)
        return std::nullopt;
    return tail;
}
