/*
 * Searches and patches media files held in memory, with places given as byte offsets from the
 * start. Patches overwrite bytes and leave the size alone, so places found earlier stay valid. The
 * number helpers check each access and throw past the end. makeChanged() joins the steps: it has
 * ffmpeg write a file, reads it, lets the caller patch the bytes and writes the result.
 */
#include "modules/media/file_bytes.h"

#include "support/home.h"
#include "support/media.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

bool sameByte(std::uint8_t byte, char letter)
{
    return byte == static_cast<std::uint8_t>(letter);
}

// The start must not lie past the end of the bytes, since the iterator is moved there unchecked.
std::size_t firstOf(const Bytes& bytes, std::string_view name, std::size_t from)
{
    const auto found =
        std::search(bytes.begin() + from, bytes.end(), name.begin(), name.end(), sameByte);
    if (found == bytes.end())
        throw std::runtime_error(std::string(name) + " not found");
    return found - bytes.begin();
}

std::vector<std::size_t> allOf(const Bytes& bytes, std::string_view name)
{
    std::vector<std::size_t> places;
    // The search goes on one byte after each find, so overlapping places are found too.
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), name.begin(), name.end(), sameByte)) != bytes.end();
         ++at)
        places.push_back(at - bytes.begin());
    return places;
}

// Up to eight bytes fit; with more, the first ones are shifted out. The bytes 01 02 give 258.
std::uint64_t bigEndian(const Bytes& bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int byte = 0; byte < count; ++byte)
        value = value << 8 | bytes.at(at + byte);
    return value;
}

void putBigEndian(Bytes& bytes, std::size_t at, std::uint64_t value, int count)
{
    // Fills from the last byte backwards, lowest bits first; bits that do not fit into count bytes
    // are dropped.
    for (int byte = count - 1; byte >= 0; --byte, value >>= 8)
        bytes.at(at + byte) = static_cast<std::uint8_t>(value);
}

void putLittleEndian(Bytes& bytes, std::size_t at, std::uint64_t value, int count)
{
    for (int byte = 0; byte < count; ++byte, value >>= 8)
        bytes.at(at + byte) = static_cast<std::uint8_t>(value);
}

std::vector<std::size_t> flvTags(const Bytes& bytes)
{
    std::vector<std::size_t> tags;
    // The first tag comes after the file header of 9 bytes and a 4-byte size field.
    for (std::size_t tag = 9 + 4; tag + 11 <= bytes.size();) {
        tags.push_back(tag);
        // A tag is a head of 11 bytes, its data and 4 bytes that repeat its size. With 100 bytes
        // of data, the next one begins 115 further on.
        tag += 11 + bigEndian(bytes, tag + 1, 3) + 4;
    }
    return tags;
}

// The size of the first point of a Matroska file's index becomes unknown: all its bits set.
void unknownSizeOfFirstCuePoint(Bytes& bytes)
{
    // The last place is taken because the list of contents at the front of the file can name the
    // index by the same four bytes. The file must have an index, as back() needs at least one
    // place.
    const std::size_t cues = allOf(bytes, "\x1C\x53\xBB\x6B").back() + 4;
    // The zero bits that lead a size field tell how many bytes follow its first: 0x40 has one, so
    // that field takes two bytes.
    std::size_t point = cues + std::countl_zero(bytes.at(cues)) + 1;
    // Past a check sum of the index, which FFmpeg does not test.
    if (bytes.at(point) == 0xBF)
        point += 6;
    if (bytes.at(point) != 0xBB)
        throw std::runtime_error("no point first in the index");
    const int length = std::countl_zero(bytes.at(point + 1)) + 1;
    // The field keeps its length, so nothing behind it moves: one byte becomes FF, two become 7F
    // FF.
    bytes[point + 1] = static_cast<std::uint8_t>(0xFF >> (length - 1));
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(point) + 2, length - 1, 0xFF);
}

Bytes makeChanged(const std::string& making, const std::string& whole, const std::string& file,
                  const std::function<void(Bytes&)>& change)
{
    ffmpeg(making + " " + whole);
    Bytes bytes = readFile(whole).value();
    // Without a change, the file is written as ffmpeg made it.
    if (change)
        change(bytes);
    writeTestFile(file, bytes);
    return bytes;
}
