#pragma once
// Memory for scene objects and components. A board holds tens of thousands
// of them, made and released together at every stage change and at exit:
// taking their blocks from per-size free lists (carved from large chunks,
// kept for reuse) instead of the general heap makes both cost little more
// than the constructors and destructors. Sanitizer builds use the general
// heap, so they still see every use of a released object.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The liveness of one scene object or component: its generation moves on
// when it dies, and the cell is then handed to a newcomer. Cells are never
// freed, so a handle can always read the one it remembers.
struct LifeCell {
    uint32_t generation;
};
LifeCell* TakeLifeCell();
// Ends the life the cell stands for: handles to it read expired from now on.
void ReturnLifeCell(LifeCell* cell) noexcept;

void* AllocateSceneBlock(std::size_t size);
void ReleaseSceneBlock(void* block, std::size_t size) noexcept;
// Blocks handed out on this thread so far (for allocation counters).
long SceneBlocksHandedOut();

// A standard allocator over scene memory, for the small lists every object
// keeps (its children, its components): a board's worth of them comes and
// goes with the board without a trip through the general heap.
template <class T>
struct SceneAllocator {
    using value_type = T;
    SceneAllocator() = default;
    template <class U>
    SceneAllocator(const SceneAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateSceneBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ReleaseSceneBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SceneAllocator<U>&) const noexcept { return true; }
};

template <class T>
using SceneVector = std::vector<T, SceneAllocator<T>>;

}  // namespace platform
