#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unistd.h>

// Fills as much of `into` as the file holds at that place, and says how much that was.
using ReadAt = std::function<size_t(int64_t place, std::span<uint8_t> into)>;

// What a descriptor of a file holds at a place.
inline ReadAt readingFrom(int descriptor)
{
    return [descriptor](int64_t place, std::span<uint8_t> into) -> size_t {
        const ssize_t count = pread(descriptor, into.data(), into.size(), place);
        return count > 0 ? static_cast<size_t>(count) : 0;
    };
}
