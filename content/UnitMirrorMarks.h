#pragma once
// The bend mark on a mirror's top: two glowing elbows, one on each side of
// the pane, each joining the two sides of the block between which that face
// turns light. Seen from the board's camera it says at a glance where a ray
// that meets the mirror goes on, and it turns with the pane.
namespace platform {
class GameObject;
}  // namespace platform

namespace content {

// Lays the mark on the top face of the mirror block, a fixed piece of `turn`
// (the pivot that carries the pane; at no turn the pane runs from upper left
// to lower right). `size` is the block's width, `height` its top.
void AddMirrorBendMark(platform::GameObject& turn, float size, float height);

}  // namespace content
