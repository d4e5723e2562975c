#pragma once
// Memory for scene objects and components. A board holds tens of thousands
// of them, made and released together at every stage change and at exit:
// taking their blocks from per-size free lists (carved from large chunks,
// kept for reuse) instead of the general heap makes both cost little more
// than the constructors and destructors. Sanitizer builds use the general
// heap, so they still see every use of a released object.
#include <cstddef>
#include <new>
#include <vector>

namespace platform {

// Which sanitizer the build runs under (GCC and clang say it differently).
#if defined(__SANITIZE_ADDRESS__)
#define BLOOMLIGHT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BLOOMLIGHT_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define BLOOMLIGHT_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BLOOMLIGHT_THREAD_SANITIZER 1
#endif
#endif

namespace scene_memory_detail {
#if defined(BLOOMLIGHT_ADDRESS_SANITIZER) || defined(BLOOMLIGHT_THREAD_SANITIZER)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif

inline constexpr std::size_t kGranule = 16;          // every block is a multiple of this, so aligned like new
inline constexpr std::size_t kLargestPooled = 2048;  // bigger blocks come from the general heap (a target is 1 KiB)
inline constexpr std::size_t kClasses = kLargestPooled / kGranule + 1;

struct FreeBlock {
    FreeBlock* next;
};

// Each thread's free lists, one per block size, and the chunk it carves
// new blocks from. Taking and giving back are a few instructions inline;
// only carving from a new chunk leaves the header.
struct ThreadPool {
    FreeBlock* free[kClasses] = {};
    char* next = nullptr;
    char* end = nullptr;
    long handedOut = 0;

    void* Carve(std::size_t bytes);
};

// The general heap's part, out of line: blocks too big for the lists, and
// every block in sanitizer builds.
void* AllocateFromHeap(std::size_t size);
void ReleaseToHeap(void* block) noexcept;

inline constinit thread_local ThreadPool t_pool;

constexpr std::size_t ClassOf(std::size_t size) { return size == 0 ? 1 : (size + kGranule - 1) / kGranule; }
}  // namespace scene_memory_detail

inline void* AllocateSceneBlock(std::size_t size) {
    using namespace scene_memory_detail;
    if (!kPooled || size > kLargestPooled) return AllocateFromHeap(size);
    ThreadPool& pool = t_pool;
    ++pool.handedOut;
    const std::size_t c = ClassOf(size);
    if (FreeBlock* block = pool.free[c]) {
        pool.free[c] = block->next;
        return block;
    }
    return pool.Carve(c * kGranule);
}

inline void ReleaseSceneBlock(void* block, std::size_t size) noexcept {
    using namespace scene_memory_detail;
    if (!block) return;
    if (!kPooled || size > kLargestPooled) return ReleaseToHeap(block);
    // A block released on another thread joins this thread's list: it is only memory.
    ThreadPool& pool = t_pool;
    const std::size_t c = ClassOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[c];
    pool.free[c] = freed;
}

// Blocks handed out on this thread so far (for allocation counters).
inline long SceneBlocksHandedOut() { return scene_memory_detail::t_pool.handedOut; }

// An allocator for the small lists scene objects keep (children,
// components): their blocks come from scene memory too, so a board's
// objects and their lists sit together and go back without the heap.
template <class T>
struct SceneAllocator {
    using value_type = T;
    SceneAllocator() = default;
    template <class U>
    SceneAllocator(const SceneAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateSceneBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ReleaseSceneBlock(p, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const SceneAllocator&, const SceneAllocator<U>&) { return true; }
};
template <class T>
using SceneVector = std::vector<T, SceneAllocator<T>>;

}  // namespace platform
