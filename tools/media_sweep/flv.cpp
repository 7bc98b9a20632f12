// The header and tags of an FLV file, and the numbers of its metadata.

#include "fields.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::size_t tagHead = 11;

const std::string_view metadataNumbers[] = {"duration",        "width",           "height",
                                            "framerate",       "videodatarate",   "audiodatarate",
                                            "audiosamplerate", "audiosamplesize", "filesize"};

const char* tagName(std::uint8_t type)
{
    switch (type & 0x1F) {
    case 8: return "audio";
    case 9: return "video";
    case 18: return "script";
    default: return "other";
    }
}

// An AMF number follows its name, which its length precedes, and a byte that marks it a number.
void metadata(const Bytes& file, std::size_t from, std::size_t to, std::vector<Field>& fields)
{
    for (const std::string_view name : metadataNumbers) {
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(from);
        const auto end = file.begin() + static_cast<std::ptrdiff_t>(to);
        const auto found =
            std::search(begin, end, name.begin(), name.end(), [](std::uint8_t byte, char letter) {
                return byte == static_cast<std::uint8_t>(letter);
            });
        const std::size_t at = found - file.begin() + name.size();
        if (found != end && at + 9 <= to && file[at] == 0)
            fields.push_back({.at = at + 1,
                              .bytes = 8,
                              .coding = Coding::float64BigEndian,
                              .name = "script." + std::string(name)});
    }
}

} // namespace

std::vector<Field> flvFields(const Bytes& file)
{
    std::vector<Field> fields;
    if (file.size() < 9)
        return fields;
    fields.push_back({.at = 4, .bytes = 1, .name = "header.flags"});
    fields.push_back({.at = 5, .bytes = 4, .name = "header.size"});
    std::size_t at = std::min<std::uint64_t>(bigEndianAt(file, 5, 4), file.size());
    for (int steps = 0; at + 4 + tagHead <= file.size() && steps < mostSteps; ++steps) {
        const std::size_t tag = at + 4;
        const std::string name = tagName(file[tag]);
        fields.push_back({.at = at, .bytes = 4, .name = name + ".previousSize"});
        fields.push_back({.at = tag + 1, .bytes = 3, .name = name + ".size"});
        fields.push_back({.at = tag + 4, .bytes = 3, .name = name + ".time"});
        fields.push_back({.at = tag + 7, .bytes = 1, .name = name + ".timeHigh"});
        const std::size_t size = bigEndianAt(file, tag + 1, 3);
        const std::size_t end = std::min(tag + tagHead + size, file.size());
        if (name == "script")
            metadata(file, tag + tagHead, end, fields);
        at = end;
    }
    return fewOfEach(std::move(fields));
}
