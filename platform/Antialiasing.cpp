#include "platform/Antialiasing.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

bool IsSoftwareRenderer(std::string_view rendererName) {
    std::string name(rendererName);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* software : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast",
                                 "microsoft basic render"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

int ChooseAntialiasSamples(std::string_view rendererName, const char* forced, int maxSamples) {
    int samples = IsSoftwareRenderer(rendererName) ? 0 : kHardwareAntialiasSamples;
    if (forced) {
        const std::string_view value(forced);
        for (const char* allowed : {"0", "2", "4", "8"})
            if (value == allowed) samples = value[0] - '0';
    }
    // Never more than the driver offers; one sample is no multisampling.
    samples = std::min(samples, std::max(maxSamples, 0));
    return samples >= 2 ? samples : 0;
}

}  // namespace platform
