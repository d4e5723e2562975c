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

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// One huge page: a board's blocks spread over a few of them instead of
// thousands of small pages, so passes over a whole board do not miss the
// address translation cache at every other object.
constexpr std::size_t kChunkBytes = 2 * 1024 * 1024;

char* NewChunk() {
    auto* chunk = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(kChunkBytes)));
    madvise(chunk, kChunkBytes, MADV_HUGEPAGE);  // a hint: without huge pages the chunk works all the same
    return chunk;
}
#else
constexpr std::size_t kChunkBytes = 256 * 1024;

char* NewChunk() { return static_cast<char*>(::operator new(kChunkBytes)); }
#endif

}  // namespace

void* scene_memory_detail::AllocateFromHeap(std::size_t size) { return ::operator new(size); }
void scene_memory_detail::ReleaseToHeap(void* block) noexcept { ::operator delete(block); }

void* scene_memory_detail::ThreadPool::Carve(std::size_t bytes) {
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
