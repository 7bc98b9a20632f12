#include "allocations.h"

#include <cstdlib>
#include <new>

// Replaces the program's operator new, plug-ins and libraries included, with one that counts.

namespace {

thread_local bool counting = false;
thread_local std::size_t count = 0;

} // namespace

void* operator new(std::size_t size)
{
    if (counting)
        ++count;
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

std::size_t allocationsDuring(const std::function<void()>& work)
{
    count = 0;
    counting = true;
    work();
    counting = false;
    return count;
}
