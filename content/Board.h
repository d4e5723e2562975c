#pragma once
// The board's objects: the grid with its picking plane, colour layer and
// cursor-marker anchor, wired together. Call inside a scene build or a batch
// so the grid's start-up sees its references.
class TovGrid;
namespace platform { class Engine; }

namespace content {
TovGrid* BuildBoard(platform::Engine& engine);
}  // namespace content
