#pragma once
// How smooth the 3D picture's edges are: the multisample count the renderer
// draws the board with. A GPU does 4x multisampling in hardware at little
// cost; a software rasteriser (Mesa's llvmpipe or softpipe, SwiftShader,
// Microsoft's basic renderer) pays for every sample on the CPU, measured at
// two to three times the frame's CPU under Xvfb, so there the edges stay as
// they are. The environment variable BLOOMLIGHT_MSAA (0, 2, 4 or 8) decides
// instead, for measurements.
#include <string_view>

namespace platform {

inline constexpr const char* kAntialiasOverrideVariable = "BLOOMLIGHT_MSAA";
inline constexpr int kHardwareAntialiasSamples = 4;

// Whether the graphics driver's renderer name is a rasteriser on the CPU.
bool IsSoftwareRenderer(std::string_view rendererName);
// Samples per pixel (0: no multisampling) for a renderer of that name that
// offers up to `maxSamples`; `forced` is the override variable's value
// (null when unset; anything but 0, 2, 4 or 8 is ignored).
int ChooseAntialiasSamples(std::string_view rendererName, const char* forced, int maxSamples);

}  // namespace platform
