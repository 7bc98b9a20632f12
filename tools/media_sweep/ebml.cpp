// The elements of a Matroska or WebM file.

#include "fields.h"

#include <bit>
#include <map>
#include <set>

namespace {

const std::set<std::uint32_t> masters = {
    0x1A45DFA3, // EBML header
    0x18538067, // Segment
    0x114D9B74, // SeekHead
    0x4DBB,     // Seek
    0x1549A966, // Info
    0x1654AE6B, // Tracks
    0xAE,       // TrackEntry
    0xE0,       // Video
    0xE1,       // Audio
    0x1F43B675, // Cluster
    0xA0,       // BlockGroup
    0x1C53BB6B, // Cues
    0xBB,       // CuePoint
    0xB7,       // CueTrackPositions
};

// The numbers among the elements that hold one, by name; floats are marked.
struct Number {
    const char* name;
    bool real = false;
};
const std::map<std::uint32_t, Number> numbers = {
    {0x2AD7B1, {"TimecodeScale"}}, {0x4489, {"Duration", true}},    {0x53AC, {"SeekPosition"}},
    {0xE7, {"ClusterTimecode"}},   {0x23E383, {"DefaultDuration"}}, {0xB5, {"Rate", true}},
    {0x9F, {"Channels"}},          {0xB0, {"PixelWidth"}},          {0xBA, {"PixelHeight"}},
    {0xB3, {"CueTime"}},           {0xF1, {"CueClusterPosition"}},  {0xD7, {"TrackNumber"}},
    {0x56AA, {"CodecDelay"}},      {0x56BB, {"SeekPreRoll"}},       {0x9B, {"BlockDuration"}},
};

const std::map<std::uint32_t, const char*> names = {
    {0x1A45DFA3, "EBML"},     {0x18538067, "Segment"},
    {0x114D9B74, "SeekHead"}, {0x4DBB, "Seek"},
    {0x1549A966, "Info"},     {0x1654AE6B, "Tracks"},
    {0xAE, "TrackEntry"},     {0xE0, "Video"},
    {0xE1, "Audio"},          {0x1F43B675, "Cluster"},
    {0xA0, "BlockGroup"},     {0x1C53BB6B, "Cues"},
    {0xBB, "CuePoint"},       {0xB7, "CueTrackPositions"},
    {0xA3, "SimpleBlock"},    {0xA1, "Block"},
    {0x86, "CodecID"},        {0x63A2, "CodecPrivate"},
    {0xEC, "Void"},           {0x1254C367, "Tags"},
};

int lengthOf(std::uint8_t first)
{
    return std::countl_zero(first) + 1;
}

struct Walk {
    const Bytes& file;
    std::vector<Field>& fields;
    int steps = 0;

    void elements(std::size_t from, std::size_t to, const std::string& path, int depth)
    {
        for (std::size_t at = from; at < to && ++steps < mostSteps;) {
            const int idLength = lengthOf(file[at]);
            if (idLength > 4 || at + idLength >= to)
                return;
            const auto id = static_cast<std::uint32_t>(bigEndianAt(file, at, idLength));
            const std::size_t sizeAt = at + idLength;
            const int sizeLength = lengthOf(file[sizeAt]);
            if (sizeLength > 8 || sizeAt + sizeLength > to)
                return;
            const std::uint64_t valueBits = (std::uint64_t{1} << (7 * sizeLength)) - 1;
            const std::uint64_t size = bigEndianAt(file, sizeAt, sizeLength) & valueBits;
            const std::size_t data = sizeAt + sizeLength;
            const bool unknown = size == valueBits;
            const std::size_t end = unknown || size > to - data ? to : data + size;

            const auto named = names.find(id);
            const auto number = numbers.find(id);
            const std::string name = path + (named != names.end()      ? named->second
                                             : number != numbers.end() ? number->second.name
                                                                       : std::to_string(id));
            fields.push_back({.at = sizeAt,
                              .bytes = sizeLength,
                              .coding = Coding::ebmlSize,
                              .name = name + ".size"});
            if (number != numbers.end() && size >= 1 && size <= 8) {
                const bool real = number->second.real;
                if (!real || size == 4 || size == 8)
                    fields.push_back({.at = data,
                                      .bytes = static_cast<int>(size),
                                      .coding = !real       ? Coding::bigEndian
                                                : size == 4 ? Coding::float32BigEndian
                                                            : Coding::float64BigEndian,
                                      .name = name});
            }
            // A block's track and its time, relative to its cluster's.
            if ((id == 0xA3 || id == 0xA1) && size >= 4 && data < end) {
                const int trackLength = lengthOf(file[data]);
                if (trackLength <= 8 && data + trackLength + 2 <= end)
                    fields.push_back(
                        {.at = data + trackLength, .bytes = 2, .name = name + ".time"});
            }
            if (depth < 8 && masters.contains(id))
                elements(data, end, name + "/", depth + 1);
            at = end;
        }
    }
};

} // namespace

std::vector<Field> ebmlFields(const Bytes& file)
{
    std::vector<Field> fields;
    if (!file.empty())
        Walk{file, fields}.elements(0, file.size(), "", 0);
    return fewOfEach(std::move(fields));
}
