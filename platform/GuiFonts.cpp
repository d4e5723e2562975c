// The GUI's fonts: DejaVu Sans (regular and bold, two raster sizes each) when
// the system has it, Dear ImGui's built-in font otherwise. Built once and
// shared by every GuiContext, since every context uses the same glyphs.
//
// Rasterising the atlas takes a few milliseconds, so it runs on a worker
// while the window opens. No ImGui context exists until the fonts are ready
// (GuiContext makes its own on first use, after Fonts()), so the worker's
// ImGui allocations never meet a context another thread is using.
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/Application.h"
#include "platform/GuiInternal.h"

namespace platform::gui_internal {

namespace {

constexpr float kSmallPixels = 14;
constexpr float kLargePixels = 40;

const char* const kRegularPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};
const char* const kBoldPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
};

bool LooksLikeTrueType(const std::vector<char>& bytes) {
    if (bytes.size() < 12) return false;
    static const unsigned char kTrueType[4] = {0x00, 0x01, 0x00, 0x00};
    return std::memcmp(bytes.data(), kTrueType, 4) == 0 || std::memcmp(bytes.data(), "true", 4) == 0 ||
           std::memcmp(bytes.data(), "OTTO", 4) == 0;
}

// Reads the first readable font file of `paths`; empty when none is usable.
std::vector<char> ReadFirstFont(const char* const* paths, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // One sized read: a font is most of a megabyte, too much to take a character at a time at start-up.
        std::ifstream in(paths[i], std::ios::binary | std::ios::ate);
        if (!in) continue;
        const std::streamoff size = in.tellg();
        if (size <= 0) continue;
        std::vector<char> bytes(static_cast<size_t>(size));
        if (!in.seekg(0) || !in.read(bytes.data(), size)) continue;
        if (LooksLikeTrueType(bytes)) return bytes;
    }
    return {};
}

ImFont* AddFont(ImFontAtlas& atlas, const std::vector<char>& bytes, float pixels) {
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    // The atlas owns (and frees) its copy.
    void* copy = ImGui::MemAlloc(bytes.size());
    std::memcpy(copy, bytes.data(), bytes.size());
    return atlas.AddFontFromMemoryTTF(copy, static_cast<int>(bytes.size()), pixels, &config);
}

FontSet BuildFonts() {
    FontSet set;
    set.atlas = new ImFontAtlas();  // lives for the whole process, like the contexts that share it
    ImFontAtlas& atlas = *set.atlas;
    std::vector<char> regular = ReadFirstFont(kRegularPaths, std::size(kRegularPaths));
    std::vector<char> bold = ReadFirstFont(kBoldPaths, std::size(kBoldPaths));
    if (!regular.empty()) {
        set.regularSmall = AddFont(atlas, regular, kSmallPixels);
        set.regularLarge = AddFont(atlas, regular, 24);
    }
    if (!bold.empty()) {
        set.boldSmall = AddFont(atlas, bold, 24);
        set.boldLarge = AddFont(atlas, bold, kLargePixels);
    }
    if (!set.regularSmall) {
        ImFontConfig config;
        config.SizePixels = kSmallPixels;
        set.regularSmall = atlas.AddFontDefault(&config);
    }
    if (!set.regularLarge) set.regularLarge = set.regularSmall;
    if (!set.boldSmall) set.boldSmall = set.regularLarge;
    if (!set.boldLarge) set.boldLarge = set.boldSmall;
    atlas.Build();
    return set;
}

// Never destroyed, like the atlas it holds: contexts may be torn down at exit after it.
std::shared_future<FontSet>& FontsInTheMaking() {
    static auto* fonts = new std::shared_future<FontSet>();
    return *fonts;
}

}  // namespace

void StartBuildingFonts() {
    static std::once_flag started;
    std::call_once(started, [] {
        const std::launch launch = WorkerThreadsAvailable() ? std::launch::async : std::launch::deferred;
        FontsInTheMaking() = std::async(launch, &BuildFonts).share();
    });
}

const FontSet& Fonts() {
    StartBuildingFonts();
    return FontsInTheMaking().get();  // the shared state lives for the rest of the run
}

ImFont* PickFont(float pixels, bool bold) {
    const FontSet& f = Fonts();
    if (bold) return pixels <= f.boldSmall->FontSize * 1.15f ? f.boldSmall : f.boldLarge;
    return pixels <= f.regularSmall->FontSize * 1.2f ? f.regularSmall : f.regularLarge;
}

}  // namespace platform::gui_internal
