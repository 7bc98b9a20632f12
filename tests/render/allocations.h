#pragma once

#include <cstddef>
#include <functional>

// The number of times that the calling thread asks operator new for memory while work runs.
std::size_t allocationsDuring(const std::function<void()>& work);
