// One frame of the main scene on the headless back-end with the first
// shipped stage on the board: the engine's step plus CollectRenderFrame,
// which is what the desktop build does on the CPU before drawing. Also the
// collection alone, which must not allocate once the frame's buffers have
// grown.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/GameSettings.h"
#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "bench/HeapCounter.h"
#include "bench/MainSceneOnStage.h"
#include "content/Content.h"
#include "platform/RenderFrame.h"
#include "platform/headless/HeadlessHost.h"

namespace {

namespace fs = std::filesystem;

// The main scene in game mode, stage 1 loaded and settled (the camera and
// the first colour rebuild have run).
class MainScene {
public:
    bool Start(benchmark::State& state) {
        const int stages = bench::CountBuiltStages();
        if (stages == 0) {
            state.SkipWithError("no shipped stages in the build's data/StreamingAssets");
            return false;
        }
        if (!bench::StartMainSceneOnStage(host, 1, stages)) {
            state.SkipWithError("the main scene did not start");
            return false;
        }
        platform::CollectRenderFrame(host.engine(), frame);
        return true;
    }
    void Report(benchmark::State& state) const {
        state.counters["meshes"] = static_cast<double>(frame.meshes.size());
        state.counters["lines"] = static_cast<double>(frame.lines.size());
        state.counters["particles"] = static_cast<double>(frame.particles.size());
    }

    platform::HeadlessHost host;
    platform::RenderFrame frame;
};

void BM_MainSceneFrame(benchmark::State& state) {
    MainScene scene;
    if (!scene.Start(state)) return;
    for (auto _ : state) {
        scene.host.Step();
        platform::CollectRenderFrame(scene.host.engine(), scene.frame);
        benchmark::DoNotOptimize(scene.frame.meshes.data());
    }
    scene.Report(state);
}
BENCHMARK(BM_MainSceneFrame);

void BM_CollectRenderFrame(benchmark::State& state) {
    MainScene scene;
    if (!scene.Start(state)) return;
    if (HeapAllocationCount() == 0) state.SkipWithError("the heap counter is not linked in");
    platform::CollectRenderFrame(scene.host.engine(), scene.frame);
    const long before = HeapAllocationCount();
    long frames = 0;
    for (auto _ : state) {
        platform::CollectRenderFrame(scene.host.engine(), scene.frame);
        benchmark::DoNotOptimize(scene.frame.meshes.data());
        ++frames;
    }
    const long allocations = HeapAllocationCount() - before;
    scene.Report(state);
    state.counters["heap_allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
    if (allocations != 0) state.SkipWithError("collecting a frame allocated on the heap");
}
BENCHMARK(BM_CollectRenderFrame);

}  // namespace
