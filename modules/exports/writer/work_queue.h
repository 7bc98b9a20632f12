#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Has items worked off in order on a thread of its own, while their maker goes on to the next. What
// the work throws ends it, and is thrown again by the next push() or finish().
template <class Item>
class WorkQueue {
public:
    WorkQueue(size_t capacity, std::function<void(Item)> work)
        : capacity(capacity), work(std::move(work))
    {
    }
    ~WorkQueue() { close(); }

    // Waits while the queue is full.
    void push(Item item)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return items.size() < capacity || failure; });
        if (failure)
            std::rethrow_exception(failure);
        items.push_back(std::move(item));
        changed.notify_all();
    }

    void finish()
    {
        close();
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    void close()
    {
        {
            const std::lock_guard lock(mutex);
            closed = true;
        }
        changed.notify_all();
        if (worker.joinable())
            worker.join();
    }

    std::optional<Item> pop()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !items.empty() || closed; });
        if (items.empty())
            return std::nullopt;
        Item item = std::move(items.front());
        items.pop_front();
        changed.notify_all();
        return item;
    }

    void run()
    {
        try {
            while (std::optional<Item> item = pop())
                work(std::move(*item));
        } catch (const std::exception&) {
            const std::lock_guard lock(mutex);
            failure = std::current_exception();
            changed.notify_all();
        }
    }

    const size_t capacity;
    const std::function<void(Item)> work;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> items;
    bool closed = false;
    std::exception_ptr failure;
    std::thread worker{&WorkQueue::run, this};
};
