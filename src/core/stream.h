#pragma once

#include "core/record_bytes.h"

// The byte format of project files and undo snapshots: a flat run of chunks, each an int32 tag, an
// int32 length that counts these eight bytes too, and a payload. Strings and blobs are an int32
// length and that many bytes.

// A name of two to four characters as a tag; 0 for any other.
std::uint32_t chunkTag(std::string_view name);

// The name with the extension appended, unless it has a point anywhere.
std::string withDefaultExtension(std::string name, std::string_view extension);

class SQStreamWriter {
public:
    void write(std::span<const std::uint8_t> bytes);
    void writeInt(std::int32_t value) { write(bytesOf(value)); }
    void writeString(std::string_view text);
    void writeBlob(std::span<const std::uint8_t> bytes);

    // Chunks do not nest. endChunk() returns the length.
    void beginChunk(std::uint32_t tag);
    std::int32_t endChunk();

    // Leaves the earlier file whole when it fails.
    [[nodiscard]] std::error_code saveToFile(const std::string& name,
                                             std::string_view extension) const;

    const Bytes& bytes() const { return data; }

private:
    Bytes data;
    std::size_t chunkStart = 0;
};

// No read passes the end of the chunk found last, or of the buffer before any. One that would gives
// zeros or nothing, uses up the chunk and sets failed(), so a parser may look once, at its end.
class SQStreamReader {
public:
    SQStreamReader() = default;
    SQStreamReader(const SQStreamReader&) = delete;
    SQStreamReader& operator=(const SQStreamReader&) = delete;

    bool loadFile(const std::string& name, std::string_view extension);

    // Reads from bytes that the caller keeps.
    void attach(std::span<const std::uint8_t> bytes);

    // Goes to the payload of the first chunk with that tag. A header on the way that is damaged
    // ends the search and sets failed().
    bool findChunk(std::uint32_t tag);

    // Whether the buffer is sound chunks from its first byte to its last.
    bool isWellFormed() const;

    void read(std::span<std::uint8_t> destination);
    std::int32_t readInt();
    std::string readString();
    Bytes readBlob();

    // Skips a blob of another size, leaving the destination as it was; true when it was read.
    bool readBlobInto(std::span<std::uint8_t> destination);

    std::size_t remaining() const { return unread.size(); }
    bool failed() const { return damaged; }

private:
    std::span<const std::uint8_t> take(std::int64_t count);

    Bytes loaded;
    std::span<const std::uint8_t> buffer;
    std::span<const std::uint8_t> unread;
    bool damaged = false;
};
