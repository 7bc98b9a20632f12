#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>

// Keeps the open decoders of one kind few, by closing those that were used longest ago and those
// that the others have left behind for a few rounds. It has room for `usualLimit`, and makes more
// for as long as more clips than that are playing side by side.
template <class Source>
class SourcePool {
public:
    // `afterClosing`, if any, runs each time a source has been closed.
    explicit SourcePool(size_t usualLimit, void (*afterClosing)() = nullptr)
        : usualLimit(usualLimit), limit(usualLimit), afterClosing(afterClosing)
    {
    }

    // `open` makes the owner's source if it has none. `playing` says that this request continues
    // the owner's last one. The source lasts until the next call.
    template <class Open>
    Source& use(const void* owner, bool playing, Open open)
    {
        ++requests;
        const LastRequest previous = std::exchange(lastRequests[owner], {requests, playing});
        const auto found = std::ranges::find(entries, owner, &Entry::owner);
        if (found != entries.end()) {
            entries.splice(entries.begin(), entries, found);
        } else {
            // Clips play side by side only when each comes round again soon, and keeps stepping
            // on. One that steps on after hundreds of others (the thumbnails of a long time line)
            // is not among them, nor one whose thumbnails begin later once it is scrolled aside.
            const bool playsBeside =
                playing && previous.playing && requests - previous.number <= highestLimit;
            if (playsBeside && entries.size() == limit)
                limit = std::min(limit + 1, highestLimit);
            if (entries.size() == limit)
                closeLast();
            entries.push_front({owner, open()});
        }
        entries.front().lastRequest = requests;
        shrinkIfIdle();
        return *entries.front().source;
    }

    void close(const void* owner)
    {
        if (entries.remove_if([&](const Entry& entry) { return entry.owner == owner; }) > 0 &&
            afterClosing)
            afterClosing();
        lastRequests.erase(owner);
    }

    bool isCrowded() const { return limit > usualLimit; }
    // Then a source that opens closes another.
    bool isFull() const { return entries.size() >= limit; }

private:
    struct LastRequest {
        uint64_t number = 0;
        bool playing = false; // it continued the one before it
    };

    struct Entry {
        const void* owner;
        std::unique_ptr<Source> source;
        uint64_t lastRequest = 0;
    };

    // Above the number of tracks that a project can have.
    static constexpr size_t highestLimit = 128;
    static constexpr uint64_t idleRounds = 3;

    // One that went unused while the others came round a few times is not among the clips in view,
    // such as one that an export has played past.
    void shrinkIfIdle()
    {
        if (requests - entries.back().lastRequest <= idleRounds * limit)
            return;
        closeLast();
        limit = std::max(usualLimit, entries.size());
    }

    void closeLast()
    {
        entries.pop_back();
        if (afterClosing)
            afterClosing();
    }

    size_t usualLimit;
    size_t limit;
    void (*afterClosing)();
    uint64_t requests = 0;
    std::list<Entry> entries;                                  // the latest first
    std::unordered_map<const void*, LastRequest> lastRequests; // of every owner not closed
};
