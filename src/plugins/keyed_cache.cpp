/*
 * Keeps blocks of bytes and pictures within a memory budget that several caches share. The pool
 * pairs a list in order of use with an index of positions in that list, and both change together
 * under its mutex. A cache marks its entries with its own address, so emptying it leaves the
 * others' entries alone.
 */
#include "plugins/keyed_cache.h"

#include "core/image.h"

#include <algorithm>
#include <new>

namespace {

// The nodes that hold an entry, roughly; without it, tiny entries would not be bounded.
constexpr std::size_t bookkeepingBytes = 200;

std::size_t costOf(const Bytes& content)
{
    // Capacity is what the block really occupies: 1000 bytes of it cost 1200. The block moves into
    // its entry with its buffer, so erase() subtracts what insert() added.
    return content.capacity() + bookkeepingBytes;
}

std::size_t pixelBytesPerRow(const SQImage& image)
{
    return image.width * sizeof(std::uint32_t);
}

} // namespace

std::shared_ptr<const Bytes> SQCachePool::find(Key key)
{
    const std::scoped_lock lock(mutex);
    const auto place = index.find(key);
    if (place == index.end())
        return nullptr;
    // Splicing relinks the node without copying it, so the position in the index stays valid.
    entries.splice(entries.begin(), entries, place->second);
    return place->second->content;
}

void SQCachePool::insert(Key key, Bytes content)
{
    const std::scoped_lock lock(mutex);
    const std::size_t cost = costOf(content);
    // Refusing what exceeds the whole budget also ensures that the loop below ends, at the latest
    // with an empty list and used at 0.
    if (cost > budget || index.contains(key))
        return;
    while (used + cost > budget)
        erase(index.find(entries.back().key));
    entries.push_front({key, std::make_shared<const Bytes>(std::move(content))});
    index.emplace(key, entries.begin());
    used += cost;
}

void SQCachePool::eraseOwner(std::uintptr_t owner)
{
    const std::scoped_lock lock(mutex);
    // The index sorts by owner and then by key, so the smallest possible key leads to the owner's
    // first entry and the rest follow directly.
    auto place = index.lower_bound({owner, INT32_MIN});
    while (place != index.end() && place->first.first == owner)
        place = erase(place);
}

SQCachePool::Index::iterator SQCachePool::erase(Index::iterator place)
{
    // The cost must be read before the entry and its content go.
    used -= costOf(*place->second->content);
    entries.erase(place->second);
    return index.erase(place);
}

void SQKeyedCache::open()
{
    clear();
    opened = true;
}

void SQKeyedCache::close()
{
    opened = false;
    clear();
}

void SQKeyedCache::clear()
{
    pool.eraseOwner(owner());
}

std::shared_ptr<const Bytes> SQKeyedCache::read(std::int32_t key)
{
    return pool.find({owner(), key});
}

void SQKeyedCache::write(std::int32_t key, Bytes content)
{
    if (opened)
        pool.insert({owner(), key}, std::move(content));
}

bool SQKeyedCache::readImage(std::int32_t key, SQImage& image)
{
    const std::size_t rowBytes = pixelBytesPerRow(image);
    const auto pixels = read(key);
    if (!pixels || pixels->size() != rowBytes * image.height)
        return false;
    // Rows are stored without gaps, 100 by 50 pixels taking 20000 bytes, while rowOf() gives each
    // row's place in the picture.
    for (std::size_t y = 0; y < image.height; ++y)
        std::copy_n(pixels->data() + y * rowBytes, rowBytes, rowOf(image, y));
    return true;
}

void SQKeyedCache::writeImage(std::int32_t key, const SQImage& image)
{
    const std::size_t rowBytes = pixelBytesPerRow(image);
    Bytes pixels;
    try {
        pixels.reserve(rowBytes * image.height);
    } catch (const std::bad_alloc&) {
        return; // the frame stays uncached, as it would once the pool had dropped it
    }
    for (std::size_t y = 0; y < image.height; ++y)
        pixels.insert(pixels.end(), rowOf(image, y), rowOf(image, y) + rowBytes);
    write(key, std::move(pixels));
}
