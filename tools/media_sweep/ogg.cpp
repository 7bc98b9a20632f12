// The pages of an Ogg file, and the heads of Vorbis and Opus streams. Each change writes the
// page's check sum anew, or the reader would pass over the page.

#include "fields.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t pageHead = 27;

} // namespace

std::vector<Field> oggFields(const Bytes& file)
{
    std::vector<Field> fields;
    std::size_t at = 0;
    for (int steps = 0; at + pageHead <= file.size() && steps < mostSteps; ++steps) {
        if (std::memcmp(&file[at], "OggS", 4) != 0)
            break;
        const std::size_t segments = file[at + 26];
        std::size_t length = pageHead + segments;
        for (std::size_t segment = 0; segment < segments && at + pageHead + segment < file.size();
             ++segment)
            length += file[at + pageHead + segment];
        const std::size_t pageLength = std::min(length, file.size() - at);
        const auto inPage = [&](std::size_t offset, int bytes, Coding coding, std::string name) {
            if (offset + bytes <= at + pageLength)
                fields.push_back({.at = offset,
                                  .bytes = bytes,
                                  .coding = coding,
                                  .name = std::move(name),
                                  .sum = Sum::ogg,
                                  .sumFrom = at,
                                  .sumLength = pageLength,
                                  .sumAt = at + 22});
        };
        inPage(at + 6, 8, Coding::littleEndian, "page.granule");
        inPage(at + 18, 4, Coding::littleEndian, "page.sequence");
        const std::size_t packet = at + pageHead + segments;
        if (packet + 16 <= file.size() && std::memcmp(&file[packet], "\x01vorbis", 7) == 0) {
            inPage(packet + 11, 1, Coding::littleEndian, "vorbis.channels");
            inPage(packet + 12, 4, Coding::littleEndian, "vorbis.rate");
        }
        if (packet + 16 <= file.size() && std::memcmp(&file[packet], "OpusHead", 8) == 0) {
            inPage(packet + 9, 1, Coding::littleEndian, "opus.channels");
            inPage(packet + 10, 2, Coding::littleEndian, "opus.preSkip");
            inPage(packet + 12, 4, Coding::littleEndian, "opus.rate");
        }
        at += length;
    }
    return fewOfEach(std::move(fields));
}
