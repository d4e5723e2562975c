// A move on every shipped stage, in the real main scene with the game's own
// templates: the colour rebuild and the completion check that every swap and
// turn causes, beside a floor loop that only visits each painted cell once.
// Heap allocations are counted over the moves alone, with a frame run
// between two moves as in real play (animations consume their triggers).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSettings.h"
#include "app/TovProcess.h"
#include "bench/HeapCounter.h"
#include "bench/MainSceneOnStage.h"
#include "content/Content.h"
#include "grid/TovGrid.h"
#include "platform/Engine.h"
#include "platform/GuiInternal.h"
#include "platform/headless/HeadlessHost.h"
#include "rules/Rules.h"

namespace {

namespace fs = std::filesystem;

// The main scene with stage `index` loaded and settled.
struct StageInPlay {
    platform::HeadlessHost host;
    TovGrid* grid = nullptr;

    bool Start(int index, int stages) {
        if (!bench::StartMainSceneOnStage(host, index, stages)) return false;
        // The fonts' worker would count against the moves: the heap counter sees every thread.
        platform::gui_internal::Fonts();
        grid = host.engine().FindObjectOfType<TovGrid>();
        return grid != nullptr;
    }
    // The benchmark's stage (its first argument), or a skip that says why not.
    bool StartOrSkip(benchmark::State& state) {
        const int stages = bench::CountBuiltStages();
        const int index = static_cast<int>(state.range(0));
        if (index > stages) {
            state.SkipWithError("no such shipped stage in the build's data/StreamingAssets");
            return false;
        }
        if (!Start(index, stages)) {
            state.SkipWithError("the stage did not load");
            return false;
        }
        return true;
    }
    void Move() {
        grid->WriteToBlendingSystem();
        grid->CheckAllUnitComplete();
    }
    // Visits every painted cell once: what showing a layer costs at the least.
    int PaintedCells() const {
        const TovColorLayer& layer = grid->BlendingSystem->Layer;
        int painted = 0;
        for (int x = 0; x < layer.SizeX(); ++x)
            for (int y = 0; y < layer.SizeY(); ++y) painted += layer.Tile({x, y}).Color != eUnitColor::None;
        return painted;
    }
};

template <class Run>
double NanosecondsPerRun(Run run) {
    const auto start = std::chrono::steady_clock::now();
    long rounds = 0;
    do {
        for (int i = 0; i < 64; ++i) run();
        rounds += 64;
    } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(100));
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / double(rounds);
}

// The counters both move benchmarks print: heap allocations per move in
// real play (a frame between moves, the moves alone counted), and a move's
// time against the painted-cell floor loop.
template <class Move>
void ReportMoves(benchmark::State& state, StageInPlay& play, Move move) {
    long allocations = 0;
    constexpr int kMoves = 50;
    for (int i = 0; i < kMoves; ++i) {
        play.host.Step();
        const long before = HeapAllocationCount();
        move();
        allocations += HeapAllocationCount() - before;
    }
    const double moveNs = NanosecondsPerRun(move);
    const double floorNs = NanosecondsPerRun([&] { benchmark::DoNotOptimize(play.PaintedCells()); });
    state.counters["heap_allocs_per_move"] = double(allocations) / kMoves;
    state.counters["x_floor_loop"] = floorNs > 0 ? moveNs / floorNs : 0;
}

void BM_MoveOnShippedStage(benchmark::State& state) {
    StageInPlay play;
    if (!play.StartOrSkip(state)) return;
    for (auto _ : state) play.Move();
    ReportMoves(state, play, [&] { play.Move(); });
    state.counters["painted_cells"] = play.PaintedCells();
}
BENCHMARK(BM_MoveOnShippedStage)->DenseRange(1, 16);

// Real moves instead of the same one on an unchanged board: the stage's first
// legal swap that recolours a tile, played forth and back, each swap with its
// rebuild and completion check (tiles rewritten, targets blooming or wilting).
void BM_SwapOnShippedStage(benchmark::State& state) {
    StageInPlay play;
    if (!play.StartOrSkip(state)) return;
    const TovRulesBoard board = play.grid->RulesBoard();
    const TovColorLayer layer = rules::Blend(board);
    TovUnit* first = nullptr;
    TovUnit* second = nullptr;
    for (const TovMove& move : rules::LegalMoves(board)) {
        if (!move.IsSwap()) continue;
        TovRulesBoard after = board;
        rules::ApplyMove(after, move);
        if (rules::Blend(after) == layer || !play.grid->GetUnit(move.A) || !play.grid->GetUnit(move.B)) continue;
        first = play.grid->GetUnit(move.A);
        second = play.grid->GetUnit(move.B);
        break;
    }
    if (!first || !second) {
        state.SkipWithError("no swap on this stage recolours a tile");
        return;
    }
    auto swap = [&] { play.grid->SwapUnit(first, second); };
    for (auto _ : state) swap();
    ReportMoves(state, play, swap);
}
BENCHMARK(BM_SwapOnShippedStage)->DenseRange(1, 16);

}  // namespace
