#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// Fills as much of `into` as the file holds at that place, and says how much that was.
using ReadAt = std::function<size_t(int64_t place, std::span<uint8_t> into)>;
