// Textures painted on a worker: the pixels arrive whole, copies share them,
// and a texture let go while its painting runs waits for the worker instead
// of leaving it running past the data it was asked to make.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/TexturePainting.h"

namespace platform {
namespace {

std::vector<uint8_t> Gradient(int side) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
    return rgba;
}

TEST(TexturePainting, PixelsComeFromThePainterAndCopiesShareThem) {
    Texture plain;
    plain.rgba = {1, 2, 3, 4};
    EXPECT_EQ(TexturePixels(plain), (std::vector<uint8_t>{1, 2, 3, 4}));  // painted at once: its own bytes

    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 16;
    texture->rgba = {9, 9, 9, 9};  // stale bytes make way for the painting
    PaintLater(*texture, [] { return Gradient(16); });
    const Texture copy = *texture;
    EXPECT_EQ(TexturePixels(*texture), Gradient(16));
    EXPECT_EQ(&TexturePixels(copy), &TexturePixels(*texture));
    EXPECT_TRUE(texture->rgba.empty());
}

TEST(TexturePainting, LettingGoOfATextureWaitsForItsPainting) {
    if (!WorkerThreadsAvailable()) GTEST_SKIP() << "without workers the painting runs when first asked for";
    std::atomic<bool> finished{false};
    {
        Texture texture;
        PaintLater(texture, [&finished] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
            return Gradient(4);
        });
    }
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace platform
