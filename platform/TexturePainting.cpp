#include "platform/TexturePainting.h"

#include <future>
#include <memory>
#include <utility>

#include "platform/Application.h"

namespace platform {

struct PendingPixels {
    std::shared_future<std::vector<uint8_t>> pixels;
};

void PaintLater(Texture& texture, std::function<std::vector<uint8_t>()> paint) {
    auto pending = std::make_shared<PendingPixels>();
    const std::launch launch = WorkerThreadsAvailable() ? std::launch::async : std::launch::deferred;
    pending->pixels = std::async(launch, std::move(paint)).share();
    texture.rgba.clear();
    texture.painting = std::move(pending);
}

const std::vector<uint8_t>& TexturePixels(const Texture& texture) {
    return texture.painting ? texture.painting->pixels.get() : texture.rgba;
}

}  // namespace platform
