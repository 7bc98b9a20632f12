// Preloaded into a program, it refuses every allocation larger than KORVANITE_LARGEST_ALLOCATION
// bytes, as the C library does when memory is short, and hands the others to the C library's
// allocator. The standard library's operator new takes its memory from malloc, and fails alike.

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#define EXPORTED __attribute__((visibility("default")))

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

static size_t largest = 0; // 0 until read or set

// For a test that makes memory shorter still once it has what it needs.
EXPORTED void korvaniteSetLargestAllocation(size_t bytes)
{
    __atomic_store_n(&largest, bytes, __ATOMIC_RELAXED);
}

static size_t largestAllocation(void)
{
    size_t known = __atomic_load_n(&largest, __ATOMIC_RELAXED);
    if (known == 0) {
        const char* value = getenv("KORVANITE_LARGEST_ALLOCATION");
        known = value ? strtoull(value, NULL, 10) : SIZE_MAX;
        __atomic_store_n(&largest, known, __ATOMIC_RELAXED);
    }
    return known;
}

static int isRefused(size_t size)
{
    if (size <= largestAllocation())
        return 0;
    errno = ENOMEM;
    return 1;
}

EXPORTED void* malloc(size_t size)
{
    return isRefused(size) ? NULL : __libc_malloc(size);
}

EXPORTED void* calloc(size_t count, size_t size)
{
    size_t total = 0;
    // An overflowing product is the C library's to refuse.
    if (!__builtin_mul_overflow(count, size, &total) && isRefused(total))
        return NULL;
    return __libc_calloc(count, size);
}

EXPORTED void* realloc(void* memory, size_t size)
{
    return isRefused(size) ? NULL : __libc_realloc(memory, size);
}

EXPORTED void* reallocarray(void* memory, size_t count, size_t size)
{
    size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return NULL;
    }
    return realloc(memory, total);
}

EXPORTED void* memalign(size_t alignment, size_t size)
{
    return isRefused(size) ? NULL : __libc_memalign(alignment, size);
}

EXPORTED void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

EXPORTED int posix_memalign(void** memory, size_t alignment, size_t size)
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    if (isRefused(size))
        return ENOMEM;
    void* block = __libc_memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *memory = block;
    return 0;
}

EXPORTED void* valloc(size_t size)
{
    return memalign((size_t)sysconf(_SC_PAGESIZE), size);
}

EXPORTED void* pvalloc(size_t size)
{
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    if (size > SIZE_MAX - page) {
        errno = ENOMEM;
        return NULL;
    }
    return memalign(page, (size + page - 1) / page * page);
}
