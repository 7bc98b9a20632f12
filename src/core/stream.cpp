/*
 * Builds and parses the chunk format in memory. The writer appends to one growing byte vector and
 * patches each chunk's length in when the chunk ends. The reader walks the headers from the start
 * of its buffer to find a tag, then serves reads from that payload. These reads all go through
 * take(), which checks the bounds and records damage. Files are touched only by saveToFile() and
 * loadFile(), each in one piece.
 */
#include "core/stream.h"

#include <cctype>

namespace {

struct ChunkHeader {
    std::uint32_t tag;
    std::int32_t length;
};

struct Chunk {
    std::uint32_t tag;
    std::span<const std::uint8_t> payload;
};

// Takes the first chunk off the bytes, unless its header is damaged.
std::optional<Chunk> takeChunk(std::span<const std::uint8_t>& bytes)
{
    ChunkHeader header{};
    // The size test must come first, as front() needs at least one byte. A tag has to begin with a
    // letter.
    if (bytes.size() < sizeof header || !std::isalpha(bytes.front()))
        return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof header);
    // A negative length becomes 0 and fails the next test; cast directly, it would turn into a
    // huge size.
    const auto length = static_cast<std::size_t>(std::max(header.length, 0));
    if (length < sizeof header || length > bytes.size())
        return std::nullopt;
    // A length of 12 gives a payload of 4 bytes and puts the next header at byte 12; a length of 8
    // is an empty payload.
    const Chunk chunk{header.tag, bytes.first(length).subspan(sizeof header)};
    // Bytes move on only after success, so a caller that stops with some left over knows it met
    // damage, not the end.
    bytes = bytes.subspan(length);
    return chunk;
}

} // namespace

std::uint32_t chunkTag(std::string_view name)
{
    std::uint32_t tag = 0;
    if (name.size() >= 2 && name.size() <= sizeof tag)
        std::memcpy(&tag, name.data(), name.size());
    return tag;
}

std::string withDefaultExtension(std::string name, std::string_view extension)
{
    if (name.find('.') == std::string::npos)
        name += extension;
    return name;
}

void SQStreamWriter::write(std::span<const std::uint8_t> bytes)
{
    std::ranges::copy(bytes, std::back_inserter(data));
}

void SQStreamWriter::writeString(std::string_view text)
{
    writeBlob({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void SQStreamWriter::writeBlob(std::span<const std::uint8_t> bytes)
{
    writeInt(static_cast<std::int32_t>(bytes.size()));
    write(bytes);
}

void SQStreamWriter::beginChunk(std::uint32_t tag)
{
    // Kept as an offset, since the vector may move its storage while the payload grows.
    chunkStart = data.size();
    write(bytesOf(ChunkHeader{tag, 0}));
}

std::int32_t SQStreamWriter::endChunk()
{
    // The header is already in data, so a payload of 5 bytes gives 13.
    const auto length = static_cast<std::int32_t>(data.size() - chunkStart);
    std::memcpy(&data[chunkStart + offsetof(ChunkHeader, length)], &length, sizeof length);
    return length;
}

std::error_code SQStreamWriter::saveToFile(const std::string& name,
                                           std::string_view extension) const
{
    return replaceFile(withDefaultExtension(name, extension), data);
}

bool SQStreamReader::loadFile(const std::string& name, std::string_view extension)
{
    auto content = readFile(withDefaultExtension(name, extension));
    const bool found = content.has_value();
    // A failed load leaves an empty buffer, which isWellFormed() accepts, so only the return value
    // tells of the failure.
    loaded = std::move(content).value_or(Bytes());
    attach(loaded);
    return found;
}

void SQStreamReader::attach(std::span<const std::uint8_t> bytes)
{
    buffer = unread = bytes;
    damaged = false;
}

bool SQStreamReader::findChunk(std::uint32_t tag)
{
    // Cleared first, so that after a failed search no read continues in the chunk found before.
    // Each search starts at the buffer's beginning, so tags may be looked up in any order.
    unread = {};
    auto rest = buffer;
    while (const auto chunk = takeChunk(rest)) {
        if (chunk->tag == tag) {
            unread = chunk->payload;
            return true;
        }
    }
    // Bytes remain only where takeChunk() refused a header; a tag that is merely absent is no
    // damage.
    damaged = damaged || !rest.empty();
    return false;
}

bool SQStreamReader::isWellFormed() const
{
    auto rest = buffer;
    while (takeChunk(rest)) {
    }
    return rest.empty();
}

std::span<const std::uint8_t> SQStreamReader::take(std::int64_t count)
{
    // Counts come straight from stored lengths, so negative ones are caught here too. Emptying
    // unread makes later reads of one byte or more fail as well.
    if (count < 0 || count > std::ssize(unread)) {
        damaged = true;
        return unread = {};
    }
    const auto taken = unread.first(static_cast<std::size_t>(count));
    unread = unread.subspan(taken.size());
    return taken;
}

void SQStreamReader::read(std::span<std::uint8_t> destination)
{
    // take() gives all the bytes or none, so the destination ends up fully read or fully zero.
    const auto copied = std::ranges::copy(take(std::ssize(destination)), destination.begin());
    std::fill(copied.out, destination.end(), 0);
}

std::int32_t SQStreamReader::readInt()
{
    std::int32_t value = 0;
    read(writableBytesOf(value));
    return value;
}

std::string SQStreamReader::readString()
{
    const auto characters = take(readInt());
    return {characters.begin(), characters.end()};
}

Bytes SQStreamReader::readBlob()
{
    const auto bytes = take(readInt());
    return {bytes.begin(), bytes.end()};
}

bool SQStreamReader::readBlobInto(std::span<std::uint8_t> destination)
{
    const auto bytes = take(readInt());
    // The blob has been taken by now, so reading goes on behind it even when the size is wrong.
    if (bytes.size() != destination.size())
        return false;
    std::ranges::copy(bytes, destination.begin());
    return true;
}
