#pragma once

#include "platform/files.h"

#include <korvanite_plugin.h>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>

// The memory that the caches of one kind share. When it is full, the entry that has gone unused for
// longest gives way, whichever cache it belongs to. Any thread.
class SQCachePool {
public:
    using Key = std::pair<std::uintptr_t, std::int32_t>; // the owner, and its own key

    explicit SQCachePool(std::size_t budgetBytes) : budget(budgetBytes) {}

    std::shared_ptr<const Bytes> find(Key key);

    // An entry that is there already stays.
    void insert(Key key, Bytes content);
    void eraseOwner(std::uintptr_t owner);

private:
    struct Entry {
        Key key;
        std::shared_ptr<const Bytes> content;
    };
    using Index = std::map<Key, std::list<Entry>::iterator>;

    Index::iterator erase(Index::iterator place);

    const std::size_t budget;
    std::mutex mutex;
    std::size_t used = 0;
    std::list<Entry> entries; // the latest used first
    Index index;
};

// One module's share of a pool. A closed cache, as it is at first, keeps nothing. Any thread.
class SQKeyedCache {
public:
    explicit SQKeyedCache(SQCachePool& pool) : pool(pool) {}
    ~SQKeyedCache() { clear(); }

    // Both empty the cache.
    void open();
    void close();

    bool isOpen() const { return opened; }
    void clear();

    std::shared_ptr<const Bytes> read(std::int32_t key);
    void write(std::int32_t key, Bytes content);

    // A picture that was written at another size is a miss.
    bool readImage(std::int32_t key, SQImage& image);
    void writeImage(std::int32_t key, const SQImage& image);

private:
    std::uintptr_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    SQCachePool& pool;
    std::atomic<bool> opened = false;
};
