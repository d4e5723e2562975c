#include "platform/web/WebFetch.h"

#include <emscripten.h>

#include <memory>
#include <vector>

#include "platform/Application.h"
#include "platform/FileFetch.h"

namespace platform {
namespace {

using Held = std::shared_ptr<FileFetchRequest>;

void OnLoaded(void* arg, void* buffer, int size)
{
    std::unique_ptr<Held> held(static_cast<Held*>(arg));
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    (*held)->Finish(std::vector<uint8_t>(bytes, bytes + std::max(size, 0)), {});
}

void OnFailed(void* arg)
{
    std::unique_ptr<Held> held(static_cast<Held*>(arg));
    (*held)->Finish({}, "cannot fetch " + (*held)->address());
}

}  // namespace

void InstallWebFetcher(Application& application)
{
    application.fileFetcher = [](std::shared_ptr<FileFetchRequest> request) {
        const std::string address = request->address();
        // The request stays alive until the answer comes, even if its routine has ended.
        emscripten_async_wget_data(address.c_str(), new Held(std::move(request)), OnLoaded, OnFailed);
    };
}

}  // namespace platform
