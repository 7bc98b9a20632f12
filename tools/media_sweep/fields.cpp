#include "fields.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace {

constexpr std::uint64_t mpegTimeLimit = (std::uint64_t{1} << 33) - 1;

std::uint64_t lowBits(int count)
{
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

std::uint64_t spoiledNumber(std::uint64_t value, Spoil spoil, std::uint64_t largest)
{
    switch (spoil) {
    case Spoil::zero: return 0;
    case Spoil::one: return 1;
    case Spoil::allOnes: return largest;
    case Spoil::times1000: return value > largest / 1000 ? largest : value * 1000;
    }
    return value;
}

double spoiledReal(double value, Spoil spoil)
{
    switch (spoil) {
    case Spoil::zero: return 0;
    case Spoil::one: return 1;
    case Spoil::allOnes: return std::numeric_limits<double>::quiet_NaN();
    case Spoil::times1000: return value * 1000;
    }
    return value;
}

void putBigEndianAt(Bytes& file, std::size_t at, std::uint64_t value, int count)
{
    for (int byte = count - 1; byte >= 0; --byte, value >>= 8)
        file[at + byte] = static_cast<std::uint8_t>(value);
}

void putLittleEndianAt(Bytes& file, std::size_t at, std::uint64_t value, int count)
{
    for (int byte = 0; byte < count; ++byte, value >>= 8)
        file[at + byte] = static_cast<std::uint8_t>(value);
}

double extendedAt(const Bytes& file, std::size_t at)
{
    const int exponent = static_cast<int>(bigEndianAt(file, at, 2) & 0x7FFF);
    const std::uint64_t mantissa = bigEndianAt(file, at + 2, 8);
    const double magnitude = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return (file[at] & 0x80) ? -magnitude : magnitude;
}

void putExtended(Bytes& file, std::size_t at, double value)
{
    if (std::isnan(value)) {
        std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(at), 10, 0xFF);
        return;
    }
    if (value == 0) {
        std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(at), 10, 0);
        return;
    }
    int exponent = 0;
    const double fraction = std::frexp(std::abs(value), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    putBigEndianAt(file, at, static_cast<std::uint64_t>(exponent - 1 + 16383) | (value < 0) << 15,
                   2);
    putBigEndianAt(file, at + 2, mantissa, 8);
}

std::uint64_t mpegTimeAt(const Bytes& file, std::size_t at)
{
    return (std::uint64_t{file[at]} >> 1 & 7) << 30 | (bigEndianAt(file, at + 1, 2) >> 1) << 15 |
           bigEndianAt(file, at + 3, 2) >> 1;
}

void putMpegTime(Bytes& file, std::size_t at, std::uint64_t time)
{
    file[at] = static_cast<std::uint8_t>((file[at] & 0xF1) | (time >> 30 & 7) << 1);
    putBigEndianAt(file, at + 1, (time >> 15 & 0x7FFF) << 1 | 1, 2);
    putBigEndianAt(file, at + 3, (time & 0x7FFF) << 1 | 1, 2);
}

std::uint32_t crc32Msb(const Bytes& file, std::size_t from, std::size_t length, std::uint32_t crc)
{
    for (std::size_t at = from; at < from + length; ++at) {
        crc ^= std::uint32_t{file[at]} << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x8000'0000 ? crc << 1 ^ 0x04C1'1DB7 : crc << 1;
    }
    return crc;
}

void writeSum(Bytes& file, const Field& field)
{
    if (field.sum == Sum::none || field.sumFrom + field.sumLength > file.size())
        return;
    if (field.sum == Sum::ogg) {
        putLittleEndianAt(file, field.sumAt, 0, 4);
        putLittleEndianAt(file, field.sumAt, crc32Msb(file, field.sumFrom, field.sumLength, 0), 4);
    } else {
        putBigEndianAt(file, field.sumAt,
                       crc32Msb(file, field.sumFrom, field.sumLength, 0xFFFF'FFFF), 4);
    }
}

} // namespace

std::uint64_t bigEndianAt(const Bytes& file, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int byte = 0; byte < count; ++byte)
        value = value << 8 | (at + byte < file.size() ? file[at + byte] : 0);
    return value;
}

std::uint64_t littleEndianAt(const Bytes& file, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int byte = count - 1; byte >= 0; --byte)
        value = value << 8 | (at + byte < file.size() ? file[at + byte] : 0);
    return value;
}

const char* nameOf(Spoil spoil)
{
    switch (spoil) {
    case Spoil::zero: return "zero";
    case Spoil::one: return "one";
    case Spoil::allOnes: return "ones";
    case Spoil::times1000: return "x1000";
    }
    return "?";
}

std::optional<Bytes> spoiled(const Bytes& file, const Field& field, Spoil spoil)
{
    if (field.at + field.bytes > file.size())
        return std::nullopt;
    Bytes changed = file;
    switch (field.coding) {
    case Coding::bigEndian:
    case Coding::littleEndian: {
        const bool big = field.coding == Coding::bigEndian;
        const std::uint64_t value = big ? bigEndianAt(file, field.at, field.bytes)
                                        : littleEndianAt(file, field.at, field.bytes);
        const std::uint64_t now = spoiledNumber(value, spoil, lowBits(8 * field.bytes));
        (big ? putBigEndianAt : putLittleEndianAt)(changed, field.at, now, field.bytes);
        break;
    }
    case Coding::bitsBigEndian: {
        const std::uint64_t word = bigEndianAt(file, field.at, field.bytes);
        const std::uint64_t mask = lowBits(field.bits) << field.shift;
        const std::uint64_t value = (word & mask) >> field.shift;
        const std::uint64_t now = spoiledNumber(value, spoil, lowBits(field.bits));
        putBigEndianAt(changed, field.at, (word & ~mask) | now << field.shift, field.bytes);
        break;
    }
    case Coding::float32BigEndian: {
        const auto value =
            std::bit_cast<float>(static_cast<std::uint32_t>(bigEndianAt(file, field.at, 4)));
        const auto now = static_cast<float>(spoiledReal(value, spoil));
        putBigEndianAt(changed, field.at,
                       spoil == Spoil::allOnes ? 0xFFFF'FFFF : std::bit_cast<std::uint32_t>(now),
                       4);
        break;
    }
    case Coding::float64BigEndian: {
        const auto value = std::bit_cast<double>(bigEndianAt(file, field.at, 8));
        const double now = spoiledReal(value, spoil);
        putBigEndianAt(
            changed, field.at,
            spoil == Spoil::allOnes ? ~std::uint64_t{0} : std::bit_cast<std::uint64_t>(now), 8);
        break;
    }
    case Coding::extended80:
        putExtended(changed, field.at, spoiledReal(extendedAt(file, field.at), spoil));
        break;
    case Coding::ebmlSize: {
        const int length = std::countl_zero(file[field.at]) + 1;
        if (length < 1 || length > 8 || field.at + length > file.size())
            return std::nullopt;
        const std::uint64_t valueBits = lowBits(7 * length);
        const std::uint64_t value = bigEndianAt(file, field.at, length) & valueBits;
        const std::uint64_t now =
            spoil == Spoil::allOnes ? valueBits : spoiledNumber(value, spoil, valueBits - 1);
        putBigEndianAt(changed, field.at, now | std::uint64_t{1} << (7 * length), length);
        break;
    }
    case Coding::mpegTime:
        putMpegTime(changed, field.at,
                    spoiledNumber(mpegTimeAt(file, field.at), spoil, mpegTimeLimit));
        break;
    }
    writeSum(changed, field);
    if (changed == file)
        return std::nullopt;
    return changed;
}

std::vector<Field> fewOfEach(std::vector<Field> fields)
{
    std::map<std::string, std::vector<std::size_t>> byName;
    for (std::size_t index = 0; index < fields.size(); ++index)
        byName[fields[index].name].push_back(index);
    std::vector<bool> kept(fields.size());
    for (const auto& [name, indices] : byName) {
        for (std::size_t place = 0; place < indices.size(); ++place)
            kept[indices[place]] = place < 2 || place + 1 == indices.size();
    }
    std::vector<Field> few;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (kept[index])
            few.push_back(std::move(fields[index]));
    }
    return few;
}
