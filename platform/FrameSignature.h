#pragma once
// FrameSignature: whether a frame would put the same picture on screen as
// the frame drawn before it. The back-end records everything a frame draws
// (the render frame, then whatever else it paints, such as the GUI's draw
// lists) and skips the drawing and the swap when nothing differs, so an
// idle board costs almost nothing while any movement, fade or hover shows
// in the very frame it happens.
//
// Meshes and textures count by id and version (the same rule the GPU
// caches follow), materials, transforms and everything else by value.
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/RenderFrame.h"

namespace platform {

class FrameSignature {
public:
    // Starts a new record with what `frame` draws, on a framebuffer of the given size.
    void Begin(const RenderFrame& frame, int framebufferWidth, int framebufferHeight);
    // Adds raw bytes to the record (GUI vertices, indices, commands).
    void AddBytes(const void* data, size_t size);
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&value, sizeof value);
    }
    // True when the record differs from the previous one, or when there is
    // none to compare with. The record then becomes the previous one.
    bool FinishChanged();
    // The next frame counts as changed (the window was uncovered, the
    // picture was lost, or a frame must be drawn whatever it shows).
    void Forget() { m_havePrevious = false; }

private:
    void AddTexture(const Texture* texture);

    std::vector<unsigned char> m_current;
    std::vector<unsigned char> m_previous;
    bool m_havePrevious = false;
};

}  // namespace platform
