#pragma once

#include <QProcessEnvironment>

#include <cstddef>

// Memory as short as on a machine where nothing of 48 MB can be had any more: every allocation
// above the largest fails, and the smaller ones do not. The sanitizers' allocators take the limit
// from their options, and otherwise a preloaded allocator refuses such requests; either reads it
// when a process starts.
namespace MemoryShortage {

constexpr std::size_t largestAllocation = std::size_t{47} << 20;

// For a program that is about to be started.
void addTo(QProcessEnvironment& environment);

// Whether allocations above the largest fail in this process.
bool isInForce();

// Whether an operator new that cannot be served throws std::bad_alloc, as the standard library's
// does. The sanitizers' own end the process instead, whatever their options say.
bool newThrows();

// Where the shortage is in force, lowers the largest allocation for the rest of the process. False
// where that cannot be done: the sanitizers' allocators read their limit once, at the start.
bool tighten(std::size_t largest);

} // namespace MemoryShortage

// For a test that is to run under the shortage: true in a process where it is in force. Anywhere
// else it runs the test again, alone, in a process of its own under the shortage, fails when that
// fails, and returns false.
[[nodiscard]] bool runsUnderMemoryShortage();
