#pragma once
// Memory for scene objects and components. A board holds tens of thousands
// of them, made and released together at every stage change and at exit:
// taking their blocks from per-size free lists (carved from large chunks,
// kept for reuse) instead of the general heap makes both cost little more
// than the constructors and destructors. Sanitizer builds use the general
// heap, so they still see every use of a released object.
#include <cstddef>

namespace platform {

void* AllocateSceneBlock(std::size_t size);
void ReleaseSceneBlock(void* block, std::size_t size) noexcept;
// Blocks handed out on this thread so far (for allocation counters).
long SceneBlocksHandedOut();

}  // namespace platform
