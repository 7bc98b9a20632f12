// The chunks of a RIFF file (AVI, WAV) and of an AIFF file.

#include "fields.h"

#include <span>
#include <string_view>

namespace {

// A place within a chunk's data, which begins after the 8 bytes of name and size.
struct Number {
    const char* name;
    int at; // from the chunk's data
    int bytes;
};

// Slots that are not filled in have a null name, by which the walk skips them.
struct Known {
    std::string_view chunk;
    Number numbers[10];
};

// An idx1 entry is 16 bytes, with its offset at 8 and its size at 12, so the two numbers listed
// are those of the first entry.
const Known riffChunks[] = {
    {"avih",
     {{"microSecPerFrame", 0, 4},
      {"maxBytesPerSec", 4, 4},
      {"totalFrames", 16, 4},
      {"streams", 24, 4},
      {"bufferSize", 28, 4},
      {"width", 32, 4},
      {"height", 36, 4}}},
    {"strh",
     {{"initialFrames", 16, 4},
      {"scale", 20, 4},
      {"rate", 24, 4},
      {"start", 28, 4},
      {"length", 32, 4},
      {"bufferSize", 36, 4},
      {"sampleSize", 44, 4}}},
    // A stream's format, of sound or of pictures: the same bytes tell either.
    {"strf",
     {{"formatOrSize", 0, 4},
      {"rateOrWidth", 4, 4},
      {"byteRateOrHeight", 8, 4},
      {"blockAlign", 12, 2},
      {"bits", 14, 2}}},
    {"fmt ",
     {{"channels", 2, 2},
      {"rate", 4, 4},
      {"byteRate", 8, 4},
      {"blockAlign", 12, 2},
      {"bits", 14, 2}}},
    {"fact", {{"samples", 0, 4}}},
    {"dmlh", {{"totalFrames", 0, 4}}},
    {"idx1", {{"firstOffset", 8, 4}, {"firstSize", 12, 4}}},
};

// The sample rate of COMM is missing here because it is an 80-bit float. The walk adds it by
// itself.
const Known aiffChunks[] = {
    {"COMM", {{"channels", 0, 2}, {"frames", 2, 4}, {"sampleSize", 6, 2}}},
    {"SSND", {{"offset", 0, 4}, {"blockSize", 4, 4}}},
};

// Goes through nested chunks and appends a Field for each number it finds. It holds references, so
// the file and the list must outlive it.
struct Walk {
    const Bytes& file;
    bool big;
    std::vector<Field>& fields;
    // Counted over all levels together, so a file of countless tiny chunks still comes to an end.
    int steps = 0;

    std::uint64_t number(std::size_t at, int bytes) const
    {
        return big ? bigEndianAt(file, at, bytes) : littleEndianAt(file, at, bytes);
    }

    void chunks(std::size_t from, std::size_t to, const std::string& path, int depth,
                std::span<const Known> known)
    {
        const Coding coding = big ? Coding::bigEndian : Coding::littleEndian;
        // The room for a whole header is checked first, so reading the name and size stays within
        // the chunk around it.
        for (std::size_t at = from; at + 8 <= to && ++steps < mostSteps;) {
            const std::string id(reinterpret_cast<const char*>(&file[at]), 4);
            const std::uint64_t size = number(at + 4, 4);
            const std::size_t data = at + 8;
            // A size that reaches too far is cut to what is there. Comparing with the room left
            // avoids a sum that could overflow.
            const std::size_t end = size > to - data ? to : data + size;
            const bool list = id == "RIFF" || id == "LIST" || id == "FORM";
            const std::string type =
                list && data + 4 <= end ? std::string(reinterpret_cast<const char*>(&file[data]), 4)
                                        : "";
            // The packets of an AVI file are named by their stream's number.
            const std::string name =
                path + (id.size() == 4 && id[0] >= '0' && id[0] <= '9' ? "packet" : id) +
                (type.empty() ? "" : ":" + type);
            fields.push_back({.at = at + 4, .bytes = 4, .coding = coding, .name = name + ".size"});
            for (const Known& chunk : known) {
                if (chunk.chunk != id)
                    continue;
                for (const Number& field : chunk.numbers) {
                    // A number that a short chunk does not fully hold is left out.
                    if (field.name && data + field.at + field.bytes <= end)
                        fields.push_back({.at = data + field.at,
                                          .bytes = field.bytes,
                                          .coding = coding,
                                          .name = name + "." + field.name});
                }
            }
            // From 32 bytes on there are two entries, so the last is not the first. With 48 bytes
            // it starts at 32 and its offset lies at 40, which is end - 8.
            if (id == "idx1" && end >= data + 16 && end - data >= 32)
                fields.push_back(
                    {.at = end - 8, .bytes = 4, .coding = coding, .name = name + ".lastOffset"});
            // Channels, frames and sample size take 2 + 4 + 2 bytes, so the rate fills bytes 8 to
            // 17.
            if (big && id == "COMM" && data + 18 <= end)
                fields.push_back({.at = data + 8,
                                  .bytes = 10,
                                  .coding = Coding::extended80,
                                  .name = name + ".rate"});
            // The content of a list starts after its 4-byte type. The depth limit keeps deeply
            // nested lists from using up the stack.
            if (list && depth < 6)
                chunks(data + 4, end, name + "/", depth + 1, known);
            // Chunks start at even distances: with a size of 5, data from 8 ends at 13 and the
            // next chunk is at 14.
            at = end + (size & 1);
        }
    }
};

} // namespace

std::vector<Field> riffFields(const Bytes& file)
{
    std::vector<Field> fields;
    // Starts at the file's first byte and goes on to its end, so further RIFF chunks after the
    // first are walked as well.
    Walk{file, false, fields}.chunks(0, file.size(), "", 0, riffChunks);
    return fewOfEach(std::move(fields));
}

std::vector<Field> aiffFields(const Bytes& file)
{
    std::vector<Field> fields;
    // The same walk with the highest byte first, which also turns on the sample rate of COMM.
    Walk{file, true, fields}.chunks(0, file.size(), "", 0, aiffChunks);
    return fewOfEach(std::move(fields));
}
