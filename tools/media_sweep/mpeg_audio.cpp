// The tag and frame heads of an MP3 file, and the counts of its first frame's Xing or Info head.

#include "fields.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 16> layer3Kbits = {0,   32,  40,  48,  56,  64,  80,  96,
                                             112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<int, 4> rates = {44100, 48000, 32000, 0};

// The length of an MPEG-1 layer III frame from its head, or 0 where it is none.
std::size_t frameLength(const Bytes& file, std::size_t at)
{
    if (at + 4 > file.size() || file[at] != 0xFF || (file[at + 1] & 0xFE) != 0xFA)
        return 0;
    const int kbits = layer3Kbits[file[at + 2] >> 4];
    const int rate = rates[file[at + 2] >> 2 & 3];
    if (kbits == 0 || rate == 0)
        return 0;
    return static_cast<std::size_t>(144 * kbits * 1000 / rate + (file[at + 2] >> 1 & 1));
}

} // namespace

std::vector<Field> mpegAudioFields(const Bytes& file)
{
    std::vector<Field> fields;
    std::size_t at = 0;
    if (file.size() > 10 && file[0] == 'I' && file[1] == 'D' && file[2] == '3') {
        fields.push_back({.at = 6, .bytes = 4, .name = "id3.size"});
        at = 10 + (file[6] << 21 | file[7] << 14 | file[8] << 7 | file[9]);
    }
    std::vector<std::size_t> frames;
    for (int steps = 0; steps < mostSteps; ++steps) {
        const std::size_t length = frameLength(file, at);
        if (length == 0)
            break;
        frames.push_back(at);
        at += length;
    }
    for (const std::size_t frame : frames) {
        fields.push_back({.at = frame,
                          .bytes = 4,
                          .coding = Coding::bitsBigEndian,
                          .shift = 12,
                          .bits = 4,
                          .name = "frame.bitRate"});
        fields.push_back({.at = frame,
                          .bytes = 4,
                          .coding = Coding::bitsBigEndian,
                          .shift = 10,
                          .bits = 2,
                          .name = "frame.rate"});
        fields.push_back({.at = frame,
                          .bytes = 4,
                          .coding = Coding::bitsBigEndian,
                          .shift = 6,
                          .bits = 2,
                          .name = "frame.channels"});
    }
    // In the first frame, after its side information.
    if (!frames.empty()) {
        const std::size_t first = frames.front();
        const std::size_t end = first + frameLength(file, first);
        for (const char* head : {"Xing", "Info"}) {
            const auto found =
                std::search(file.begin() + static_cast<std::ptrdiff_t>(first),
                            file.begin() + static_cast<std::ptrdiff_t>(end), head, head + 4);
            const std::size_t place = found - file.begin();
            if (place + 16 > end)
                continue;
            const std::uint64_t flags = bigEndianAt(file, place + 4, 4);
            std::size_t next = place + 8;
            if (flags & 1) {
                fields.push_back({.at = next, .bytes = 4, .name = "xing.frames"});
                next += 4;
            }
            if (flags & 2)
                fields.push_back({.at = next, .bytes = 4, .name = "xing.bytes"});
        }
    }
    return fewOfEach(std::move(fields));
}
