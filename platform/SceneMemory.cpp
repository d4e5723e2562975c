#include "platform/SceneMemory.h"

#include <mutex>
#include <new>
#include <vector>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/Ref.h"
#ifdef BLOOMLIGHT_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace platform {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;            // every block is a multiple of this, so aligned like new
constexpr std::size_t kLargestPooled = 1024;    // bigger blocks come from the general heap
constexpr std::size_t kClasses = kLargestPooled / kGranule + 1;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
// One huge page: a board's blocks spread over a few of them instead of
// thousands of small pages, so passes over a whole board do not miss the
// address translation cache at every other object.
constexpr std::size_t kChunkBytes = 2 * 1024 * 1024;
#else
constexpr std::size_t kChunkBytes = 256 * 1024;
#endif

struct FreeBlock {
    FreeBlock* next;
};

// Chunks are never returned: their blocks are reused, and the list keeps
// them reachable until the process ends.
std::vector<void*>& Chunks() {
    static auto* chunks = new std::vector<void*>;
    return *chunks;
}
std::mutex& ChunksLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

char* NewChunk() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    auto* chunk = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(kChunkBytes)));
    madvise(chunk, kChunkBytes, MADV_HUGEPAGE);  // a hint: without huge pages the chunk works all the same
    return chunk;
#else
    return static_cast<char*>(::operator new(kChunkBytes));
#endif
}

struct ThreadPool {
    FreeBlock* free[kClasses] = {};
    char* next = nullptr;
    char* end = nullptr;
    long handedOut = 0;

    void* Carve(std::size_t bytes) {
        if (static_cast<std::size_t>(end - next) < bytes) {
            // The rest of the old chunk is left unused: at most one block's worth.
            char* chunk = NewChunk();
            {
                std::lock_guard<std::mutex> hold(ChunksLock());
                Chunks().push_back(chunk);
            }
            next = chunk;
            end = chunk + kChunkBytes;
        }
        void* block = next;
        next += bytes;
        return block;
    }
};

thread_local ThreadPool t_pool;

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* AllocateSceneBlock(std::size_t size) {
    if (!kPooled || size > kLargestPooled) return ::operator new(size);
    ThreadPool& pool = t_pool;
    ++pool.handedOut;
    const std::size_t c = ClassOf(size == 0 ? 1 : size);
    if (FreeBlock* block = pool.free[c]) {
        pool.free[c] = block->next;
        return block;
    }
    return pool.Carve(c * kGranule);
}

void ReleaseSceneBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kPooled || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    // A block released on another thread joins this thread's list: it is only memory.
    ThreadPool& pool = t_pool;
    const std::size_t c = ClassOf(size == 0 ? 1 : size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[c];
    pool.free[c] = freed;
}

long SceneBlocksHandedOut() { return t_pool.handedOut; }

#ifdef BLOOMLIGHT_ADDRESS_SANITIZER
// A destroyed target whose token a handle still holds keeps its block; the
// sanitizer is told that the target's part of it is gone.
void life_detail::PoisonReleasedTarget(void* target, std::size_t bytes) noexcept {
    ASAN_POISON_MEMORY_REGION(target, bytes);
}

void life_detail::UnpoisonReleasedTarget(void* target, std::size_t bytes) noexcept {
    ASAN_UNPOISON_MEMORY_REGION(target, bytes);
}
#endif

}  // namespace platform
