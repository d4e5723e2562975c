/*
 * Replaces the global operator new and delete families and, outside sanitizer builds, the C
 * allocation functions, so that requests through them add one to a shared counter and then go on
 * to glibc. Operators and C functions call the __libc_ entry points directly, so an operator new
 * is not counted a second time by the malloc below. Frees leave the counter alone: a caller reads
 * it before and after some work and takes the difference.
 */
#include "bench/HeapCounter.h"

#include "platform/SceneMemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

// glibc's own allocator entry points, so malloc itself can be counted too.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
// Initialised at compile time, so it is ready for allocations made by static initialisers before
// main.
std::atomic<long> g_allocations{0};

// Relaxed order is enough because the number guards no other data. This must not allocate, or the
// malloc below would call itself without end.
void Count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }

void* Allocate(std::size_t size) noexcept {
    Count();
    // operator new must not return null for size zero, so one byte is requested and null is left
    // to mean failure.
    return __libc_malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    Count();
    return __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1);
}
}  // namespace

// Scene objects and components take their blocks from the engine's own
// lists rather than the heap; they count all the same.
long HeapAllocationCount() { return g_allocations.load(std::memory_order_relaxed) + platform::SceneBlocksHandedOut(); }

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
// Size and alignment can be ignored in all these forms: glibc finds the block from its pointer,
// memalign blocks included, and null is a no-op.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }

// C allocations count as well; a sanitizer build keeps its own malloc.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
// Counts calls, not new blocks: a resize that stays in place still adds one.
void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}
#endif
