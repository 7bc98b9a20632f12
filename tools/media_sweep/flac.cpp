// The metadata blocks of a FLAC file, and the heads of its first and last frames.

#include "fields.h"

#include <algorithm>

namespace {

constexpr std::size_t lastFrameSearch = 64 * 1024;

Field bitsOf(std::size_t at, int shift, int bits, const char* name)
{
    return {.at = at,
            .bytes = 8,
            .coding = Coding::bitsBigEndian,
            .shift = shift,
            .bits = bits,
            .name = std::string("streaminfo.") + name};
}

bool isFrameHead(const Bytes& file, std::size_t at)
{
    return at + 4 <= file.size() && file[at] == 0xFF && (file[at + 1] & 0xFE) == 0xF8;
}

void frameFields(std::size_t at, std::vector<Field>& fields)
{
    fields.push_back({.at = at + 2,
                      .bytes = 1,
                      .coding = Coding::bitsBigEndian,
                      .shift = 4,
                      .bits = 4,
                      .name = "frame.blockSize"});
    fields.push_back({.at = at + 2,
                      .bytes = 1,
                      .coding = Coding::bitsBigEndian,
                      .shift = 0,
                      .bits = 4,
                      .name = "frame.rate"});
}

} // namespace

std::vector<Field> flacFields(const Bytes& file)
{
    std::vector<Field> fields;
    if (file.size() < 8 || file[0] != 'f' || file[1] != 'L' || file[2] != 'a' || file[3] != 'C')
        return fields;
    std::size_t at = 4;
    for (int steps = 0; at + 4 <= file.size() && steps < mostSteps; ++steps) {
        const int type = file[at] & 0x7F;
        const std::size_t length = bigEndianAt(file, at + 1, 3);
        const std::size_t data = at + 4;
        fields.push_back(
            {.at = at + 1, .bytes = 3, .name = "block" + std::to_string(type) + ".size"});
        if (type == 0 && data + 18 <= file.size()) {
            fields.push_back({.at = data, .bytes = 2, .name = "streaminfo.minBlock"});
            fields.push_back({.at = data + 2, .bytes = 2, .name = "streaminfo.maxBlock"});
            fields.push_back({.at = data + 4, .bytes = 3, .name = "streaminfo.minFrame"});
            fields.push_back({.at = data + 7, .bytes = 3, .name = "streaminfo.maxFrame"});
            fields.push_back(bitsOf(data + 10, 44, 20, "rate"));
            fields.push_back(bitsOf(data + 10, 41, 3, "channels"));
            fields.push_back(bitsOf(data + 10, 36, 5, "bits"));
            fields.push_back(bitsOf(data + 10, 0, 36, "samples"));
        }
        if (type == 3 && data + 18 <= file.size()) {
            fields.push_back({.at = data, .bytes = 8, .name = "seektable.sample"});
            fields.push_back({.at = data + 8, .bytes = 8, .name = "seektable.offset"});
            fields.push_back({.at = data + 16, .bytes = 2, .name = "seektable.samples"});
        }
        const bool last = file[at] & 0x80;
        at = data + length;
        if (last)
            break;
    }
    if (isFrameHead(file, at))
        frameFields(at, fields);
    const std::size_t from = std::max(at + 1, file.size() - std::min(file.size(), lastFrameSearch));
    for (std::size_t place = file.size() - 4; place > from && place < file.size(); --place) {
        if (isFrameHead(file, place)) {
            frameFields(place, fields);
            break;
        }
    }
    return fewOfEach(std::move(fields));
}
