#pragma once

#include "platform/mailbox.h"

#include <mutex>
#include <optional>
#include <utility>

// Carries a value that keeps changing from a worker to the main thread. One that has not been shown
// yet gives way to a newer one, so a fast worker neither waits for the window nor floods it.
template <typename Value>
class SQLatestValue {
public:
    explicit SQLatestValue(std::function<void(const Value&)> show) : show(std::move(show)) {}

    // Any thread.
    void set(const Value& value)
    {
        if (!exchange(value))
            mailbox.post([this] { show(*exchange(std::nullopt)); });
    }

private:
    std::optional<Value> exchange(std::optional<Value> value)
    {
        const std::scoped_lock lock(mutex);
        return std::exchange(waiting, std::move(value));
    }

    const std::function<void(const Value&)> show;
    std::mutex mutex;
    std::optional<Value> waiting;
    SQMailbox mailbox;
};
