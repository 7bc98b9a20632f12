#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// How a field's bits stand in the file.
enum class Coding {
    bigEndian,
    littleEndian,
    // `bits` bits of a big-endian word, `shift` bits above its lowest.
    bitsBigEndian,
    float32BigEndian,
    float64BigEndian,
    // The 80-bit number of an AIFF file's rate.
    extended80,
    // A Matroska element's size: a number of bytes that its first byte tells, whose value bits
    // all set mean "unknown".
    ebmlSize,
    // An MPEG time of 33 bits between marker bits, in five bytes.
    mpegTime,
};

// Where a check sum over some bytes must be written again for a reader to take the change.
enum class Sum { none, ogg, mpegSection };

// One number of a file's layout: a size, a count, a time, a time scale, a rate or an offset.
struct Field {
    std::size_t at = 0;
    int bytes = 4;
    Coding coding = Coding::bigEndian;
    int shift = 0;
    int bits = 0;
    // Names the field among those of its kind, such as "moov/trak/mdia/mdhd.timescale".
    std::string name;
    Sum sum = Sum::none;
    std::size_t sumFrom = 0;
    std::size_t sumLength = 0;
    std::size_t sumAt = 0;
};

// What a field is set to.
enum class Spoil { zero, one, allOnes, times1000 };
inline constexpr Spoil spoils[] = {Spoil::zero, Spoil::one, Spoil::allOnes, Spoil::times1000};
const char* nameOf(Spoil spoil);

// The file with the field spoiled, or nothing where that leaves its bytes as they were.
std::optional<Bytes> spoiled(const Bytes& file, const Field& field, Spoil spoil);

// Of fields that repeat, as in each fragment, cluster, chunk or page, only the first two and the
// last are kept, so that a long file gives no more fields than a short one.
std::vector<Field> fewOfEach(std::vector<Field> fields);

// The fields of each layout. Each walk visits a place once and takes at most `mostSteps` steps.
inline constexpr int mostSteps = 20000;
std::vector<Field> isoBoxFields(const Bytes& file);
std::vector<Field> ebmlFields(const Bytes& file);
std::vector<Field> riffFields(const Bytes& file);
std::vector<Field> aiffFields(const Bytes& file);
std::vector<Field> flvFields(const Bytes& file);
std::vector<Field> mpegAudioFields(const Bytes& file);
std::vector<Field> flacFields(const Bytes& file);
std::vector<Field> oggFields(const Bytes& file);
std::vector<Field> transportStreamFields(const Bytes& file);

// Numbers read from the file, where it has the bytes; 0 past its end.
std::uint64_t bigEndianAt(const Bytes& file, std::size_t at, int count);
std::uint64_t littleEndianAt(const Bytes& file, std::size_t at, int count);
