// How many samples the renderer multisamples with: a GPU gets 4x, a
// software rasteriser none, the override decides when it is valid, and the
// driver's limit always holds.
#include <gtest/gtest.h>

#include "platform/Antialiasing.h"

namespace {

TEST(Antialiasing, SoftwareRasterisersGetNoneGpusFourAndTheOverrideAndLimitHold) {
    struct Case {
        const char* renderer;
        const char* forced;
        int maxSamples;
        int samples;
    } cases[] = {
        // The driver's own name decides.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, 8, 0},
        {"softpipe", nullptr, 8, 0},
        {"Google SwiftShader", nullptr, 4, 0},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", nullptr, 4, 0},
        {"Microsoft Basic Render Driver", nullptr, 8, 0},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", nullptr, 16, 4},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", nullptr, 8, 4},
        {"WebKit WebGL", nullptr, 4, 4},
        {"", nullptr, 4, 4},
        // Never more than the driver offers; one sample is none.
        {"NVIDIA GeForce GTX 1050/PCIe/SSE2", nullptr, 2, 2},
        {"NVIDIA GeForce GTX 1050/PCIe/SSE2", nullptr, 1, 0},
        {"NVIDIA GeForce GTX 1050/PCIe/SSE2", nullptr, 0, 0},
        // The override, for measurements: only 0, 2, 4 and 8 count.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "4", 8, 4},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "8", 4, 4},
        {"NVIDIA GeForce GTX 1050/PCIe/SSE2", "0", 8, 0},
        {"NVIDIA GeForce GTX 1050/PCIe/SSE2", "2", 8, 2},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "3", 8, 0},
        {"NVIDIA GeForce GTX 1050/PCIe/SSE2", "16", 16, 4},
        {"NVIDIA GeForce GTX 1050/PCIe/SSE2", "-4", 8, 4},
        {"NVIDIA GeForce GTX 1050/PCIe/SSE2", "", 8, 4},
        {"NVIDIA GeForce GTX 1050/PCIe/SSE2", "4x", 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.renderer) + " / " + (c.forced ? c.forced : "(unset)") + " / max " +
                     std::to_string(c.maxSamples));
        EXPECT_EQ(platform::ChooseAntialiasSamples(c.renderer, c.forced, c.maxSamples), c.samples);
    }
}

}  // namespace
