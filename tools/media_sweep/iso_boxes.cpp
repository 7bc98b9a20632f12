// The boxes of an MP4, QuickTime or M4A file, and of its fragments.

#include "fields.h"

#include <cstring>
#include <set>
#include <string_view>

namespace {

// Boxes that hold only boxes, and the sample entries' boxes after their own fields.
const std::set<std::string_view> containers = {"moov", "trak", "mdia", "minf", "stbl", "edts",
                                               "dinf", "mvex", "moof", "traf", "udta", "mfra"};

struct Number {
    const char* name;
    int at;
    int bytes;
};

struct Known {
    const char* box;
    Number numbers[6];
};

// Offsets from the box's start of version 0 boxes, and of the first entry of a table.
const Known knownBoxes[] = {
    {"mvhd", {{"timescale", 20, 4}, {"duration", 24, 4}}},
    {"tkhd", {{"duration", 28, 4}, {"width", 84, 4}, {"height", 88, 4}}},
    {"mdhd", {{"timescale", 20, 4}, {"duration", 24, 4}}},
    {"elst", {{"count", 12, 4}, {"segment", 16, 4}, {"mediaTime", 20, 4}, {"rate", 24, 4}}},
    {"stts", {{"count", 12, 4}, {"firstCount", 16, 4}, {"firstDelta", 20, 4}}},
    {"ctts", {{"count", 12, 4}, {"firstCount", 16, 4}, {"firstOffset", 20, 4}}},
    {"stsz", {{"size", 12, 4}, {"count", 16, 4}, {"first", 20, 4}}},
    {"stsc", {{"count", 12, 4}, {"firstChunk", 16, 4}, {"perChunk", 20, 4}}},
    {"stco", {{"count", 12, 4}, {"first", 16, 4}}},
    {"co64", {{"count", 12, 4}, {"first", 16, 8}}},
    {"stss", {{"count", 12, 4}, {"first", 16, 4}}},
    {"stsd", {{"count", 12, 4}}},
    {"mehd", {{"duration", 12, 4}}},
    {"trex", {{"duration", 20, 4}, {"size", 24, 4}}},
    {"tfhd", {{"track", 12, 4}}},
    {"trun", {{"count", 12, 4}, {"dataOffset", 16, 4}}},
    {"avc1", {{"width", 32, 2}, {"height", 34, 2}}},
    {"mp4a", {{"channels", 24, 2}, {"sampleSize", 26, 2}, {"rate", 32, 4}}},
    {"sowt", {{"channels", 24, 2}, {"rate", 32, 4}}},
};

struct Walk {
    const Bytes& file;
    std::vector<Field>& fields;
    int steps = 0;

    void boxes(std::size_t from, std::size_t to, const std::string& path, int depth)
    {
        for (std::size_t at = from; at + 8 <= to && ++steps < mostSteps;) {
            std::uint64_t size = bigEndianAt(file, at, 4);
            int head = 8;
            if (size == 1) {
                size = bigEndianAt(file, at + 8, 8);
                head = 16;
            } else if (size == 0) {
                size = to - at;
            }
            if (size < static_cast<std::uint64_t>(head) || at + size > to)
                size = to - at;
            const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
            const std::string name = path + type;
            fields.push_back({.at = at, .name = name + ".size"});
            const std::uint8_t version = file[std::min(at + 8, file.size() - 1)];
            for (const Known& known : knownBoxes) {
                if (type != known.box)
                    continue;
                const bool fullBox = type != "avc1" && type != "mp4a" && type != "sowt";
                for (const Number& number : known.numbers) {
                    if (!number.name || (fullBox && version != 0 && number.at > 12))
                        continue;
                    if (at + number.at + number.bytes <= at + size)
                        fields.push_back({.at = at + number.at,
                                          .bytes = number.bytes,
                                          .name = name + "." + number.name});
                }
            }
            if (depth < 8 && containers.contains(type))
                boxes(at + head, at + size, name + "/", depth + 1);
            // The sample entries, after the table's own head.
            if (depth < 8 && type == "stsd")
                boxes(at + 16, at + size, name + "/", depth + 1);
            if (depth < 8 && (type == "avc1" || type == "mp4a"))
                boxes(at + (type == "avc1" ? 86 : 36), at + size, name + "/", depth + 1);
            at += size;
        }
    }
};

} // namespace

std::vector<Field> isoBoxFields(const Bytes& file)
{
    std::vector<Field> fields;
    Walk{file, fields}.boxes(0, file.size(), "", 0);
    return fewOfEach(std::move(fields));
}
