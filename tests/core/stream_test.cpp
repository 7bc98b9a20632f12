/*
 * Writes and reads the chunk format and holds it to a byte array written by hand. A reader is
 * attached to bytes, moves to a chunk with findChunk() and then reads its values in order. Damage
 * shows in failed() and in empty results.
 */
#include "core/stream.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A chunk is a tag of four bytes, filled up with zeros, and a length that includes these eight
// bytes: 4 + 4 + 4 + 2 = 14 for the string with its own length. An empty blob is just a length of
// 0.
const Bytes twoChunks{'M', 'A', 'I', 'N', 14, 0, 0, 0, 2, 0, 0, 0, 'V', 'a', //
                      'F', 'x', 0,   0,   19, 0, 0, 0, 3, 0, 0, 0, 7,   8,   9, 0, 0, 0, 0};

Bytes withInt(Bytes bytes, std::size_t offset, std::int32_t value)
{
    std::memcpy(&bytes[offset], &value, sizeof value);
    return bytes;
}

} // namespace

TEST(Stream, WritesChunksByteForByte)
{
    SQStreamWriter writer;
    writer.beginChunk(chunkTag("MAIN"));
    writer.writeString("Va");
    EXPECT_EQ(writer.endChunk(), 14);
    writer.beginChunk(chunkTag("Fx"));
    writer.writeBlob(Bytes{7, 8, 9});
    writer.writeBlob({});
    writer.endChunk();
    EXPECT_EQ(writer.bytes(), twoChunks);

    // saveToFile() returns false when it succeeds. The extension is added only to the name that
    // has none.
    EXPECT_FALSE(writer.saveToFile("film", ".kpf"));
    EXPECT_FALSE(writer.saveToFile("film.old", ".kpf"));
    EXPECT_EQ(readFile("film.kpf"), twoChunks);
    EXPECT_EQ(readFile("film.old"), twoChunks);
}

TEST(Stream, FindsChunksInAnyOrderAndSkipsBlobsOfAnotherSize)
{
    SQStreamReader reader;
    reader.attach(twoChunks);
    EXPECT_TRUE(reader.isWellFormed());
    ASSERT_TRUE(reader.findChunk(chunkTag("Fx")));
    std::array<std::uint8_t, 2> destination{1, 1};
    // The blob has three bytes and not two, so it is skipped and nothing is copied. The reader
    // then stands before the length of the empty blob, and this does not count as a failure.
    EXPECT_FALSE(reader.readBlobInto(destination));
    EXPECT_EQ(destination[0], 1);
    EXPECT_EQ(reader.remaining(), 4u);
    // MAIN lies before Fx, so the search must not just go on from the current place.
    ASSERT_TRUE(reader.findChunk(chunkTag("MAIN")));
    EXPECT_EQ(reader.readString(), "Va");
    EXPECT_FALSE(reader.findChunk(chunkTag("Vb")));
    EXPECT_FALSE(reader.failed());
}

TEST(Stream, DamagedLengthsAreErrors)
{
    // 7 is less than the chunk's header, 34 is one more than the whole array, and INT32_MAX would
    // overflow if it were added to a position.
    for (const std::int32_t length : {0, 7, -1, INT32_MIN, 34, INT32_MAX}) {
        const Bytes bytes = withInt(twoChunks, 4, length);
        SQStreamReader reader;
        reader.attach(bytes);
        EXPECT_FALSE(reader.isWellFormed()) << length;
        EXPECT_FALSE(reader.findChunk(chunkTag("Fx"))) << length;
        EXPECT_TRUE(reader.failed()) << length;
    }
    for (const std::int32_t length : {3, -1, INT32_MAX}) { // 3 would reach into the next chunk
        // Offset 8 holds the length of the string inside MAIN.
        const Bytes bytes = withInt(twoChunks, 8, length);
        SQStreamReader reader;
        reader.attach(bytes);
        ASSERT_TRUE(reader.findChunk(chunkTag("MAIN")));
        EXPECT_EQ(reader.readString(), "") << length;
        EXPECT_TRUE(reader.failed()) << length;
        EXPECT_EQ(reader.remaining(), 0u);
    }
}
