#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// How a child process ended.
enum class End { done, crashed, hung };

struct Outcome {
    End end = End::done;
    // What the child returned, or, where it did not end well, what it had written so far.
    std::string output;
};

// Runs `work` for each index in a child process of its own, at most `jobs` at once, and each for at
// most `limitSeconds`, after which its process group is killed: a crash or a hang is counted, and
// ends nothing but the child. The children's errors go to `errors`, if it is open. The calling
// process must have no other threads.
std::vector<Outcome> inChildren(std::size_t count, int jobs, double limitSeconds,
                                const std::function<std::string(std::size_t)>& work,
                                int errors = -1);
