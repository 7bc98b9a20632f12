#include "allocations.h"

#include <cstdlib>
#include <new>

// Replaces the program's operator new, plug-ins and libraries included, with one that counts.
// Every form is replaced, so that no memory goes back to another allocator than its own.

namespace {

thread_local bool counting = false;
thread_local std::size_t count = 0;

void* allocate(std::size_t size) noexcept
{
    if (counting)
        ++count;
    return std::malloc(size != 0 ? size : 1);
}

void* allocateOrThrow(std::size_t size)
{
    if (void* memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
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
