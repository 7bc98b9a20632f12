/*
 * Tests caches that map a number to bytes or a picture and draw on one shared pool. The pool
 * decides by last use across all its caches, whereas opening or closing affects the entries of one
 * cache. A cache has to be open to keep anything, and an entry that cannot be stored is left out
 * without an error.
 */
#include "plugins/keyed_cache.h"
#include "spy_support.h"
#include "support/memory_shortage.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

namespace {

constexpr std::size_t entrySize = 10'000;

class KeyedCache : public testing::Test {
protected:
    KeyedCache()
    {
        first.open();
        second.open();
    }

    // Room for 35,000 bytes: three entries fit and a fourth pushes one out.
    SQCachePool roomForThree{3 * entrySize + entrySize / 2};
    SQKeyedCache first{roomForThree};
    SQKeyedCache second{roomForThree};
};

TEST_F(KeyedCache, TheLongestUnusedEntryOfAnyCacheGivesWay)
{
    first.write(1, Bytes(entrySize, 1));
    first.write(2, Bytes(entrySize, 2));
    second.write(1, Bytes(entrySize, 3));
    // Reading counts as use. Key 2 of the first cache is now the oldest and gives way to the
    // fourth entry, although another cache writes it.
    first.read(1);
    second.write(2, Bytes(entrySize, 4));
    second.write(3, Bytes(4 * entrySize)); // more than all the room: not kept, and evicts nothing
    EXPECT_FALSE(first.read(2));
    EXPECT_FALSE(second.read(3));
    EXPECT_EQ(*first.read(1), Bytes(entrySize, 1));
    EXPECT_EQ(*second.read(1), Bytes(entrySize, 3));
    EXPECT_EQ(*second.read(2), Bytes(entrySize, 4));
}

TEST_F(KeyedCache, OpeningAndClosingEmptyOneCacheAlone)
{
    second.write(0, {1});
    first.write(-5, {2});
    // A key that is already present keeps its first value.
    first.write(-5, {3});
    EXPECT_EQ(*first.read(-5), Bytes{2});
    first.open();
    EXPECT_FALSE(first.read(-5));
    // After closing, a write is dropped and a read finds nothing, while the other cache still has
    // its entry.
    first.close();
    first.write(7, {4});
    EXPECT_FALSE(first.read(7));
    EXPECT_TRUE(second.read(0));
}

TEST_F(KeyedCache, APictureComesBackOnlyAtItsSize)
{
    SQImageBuffer image(8, 2), same(8, 2), taller(8, 3);
    // The last of the 16 pixels, so a copy that stopped short would be noticed.
    pixel(image, 15) = 42;
    first.writeImage(1, image);
    EXPECT_FALSE(first.readImage(1, taller));
    EXPECT_TRUE(first.readImage(1, same));
    EXPECT_EQ(pixel(same, 15), 42u);
}

TEST(KeyedCacheShortOfMemory, LeavesAPictureUncachedWhenItsCopyCannotBeHad)
{
    if (!MemoryShortage::newThrows())
        GTEST_SKIP() << "Here a refused operator new ends the process";
    if (!runsUnderMemoryShortage())
        return;
    // The picture's own memory comes straight from the system, as a plug-in's may.
    constexpr std::uint32_t side = 4000;
    constexpr std::size_t bytes = std::size_t{side} * side * 4;
    void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pixels, MAP_FAILED);
    const SQImage large{static_cast<std::uint8_t*>(pixels), side, side, side * 4};

    // Twice the 64,000,000 bytes of the picture, so the pool has room and only the memory for the
    // copy is lacking.
    SQCachePool pool(2 * bytes);
    SQKeyedCache cache(pool);
    cache.open();
    SQImageBuffer small(8, 2), smallAgain(8, 2);
    pixel(small, 3) = 7;
    cache.writeImage(1, small);
    EXPECT_NO_THROW(cache.writeImage(2, large));
    EXPECT_FALSE(cache.read(2));
    // The failed write must not have cost the entry that was there before.
    EXPECT_TRUE(cache.readImage(1, smallAgain));
    EXPECT_EQ(pixel(smallAgain, 3), 7u);
    munmap(pixels, bytes);
}

} // namespace
