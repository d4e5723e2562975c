#pragma once
// Memory for scene objects and components. A board holds tens of thousands
// of them, made and released together at every stage change and at exit:
// taking their blocks from per-size free lists (carved from large chunks,
// kept for reuse) instead of the general heap makes both cost little more
// than the constructors and destructors. Sanitizer builds use the general
// heap, so they still see every use of a released object.
#include <cstddef>
#include <vector>

namespace platform {

void* AllocateSceneBlock(std::size_t size);
void ReleaseSceneBlock(void* block, std::size_t size) noexcept;
// Blocks handed out on this thread so far (for allocation counters).
long SceneBlocksHandedOut();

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
