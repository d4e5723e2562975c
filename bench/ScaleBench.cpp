// Large boards (the board side is a build setting): 2,000 units of the
// game's own templates on a 100 x 100 board, removed all at once (what
// every stage change pays) and torn down with the engine (what every exit
// pays). Both must grow linearly with the units; the sizes 500 and 1,000
// beside 2,000 show the growth.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/UnitTemplates.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/units/PuzzleScene.h"

namespace {

using namespace testboard;
using C = eUnitColor;
using D = eUnitDirection;

constexpr int kSide = 100;

struct BigBoard {
    explicit BigBoard(int units) {
        content::RegisterUnitTemplates(host.engine());
        content::RegisterUnitTemplates(host.engine());
        scene = BuildPuzzleScene(host.engine(), kSide);
        host.Step();
        Fill(units);
    }
    // Units spread evenly over the board, a mix of the common kinds.
    void Fill(int units) {
        const int stride = (kSide * kSide) / units;
        for (int i = 0; i < units; ++i) {
            const int cell = i * stride;
            const int x = cell % kSide, y = cell / kSide;
            TovUnitInfo info;
            switch (i % 4) {
                case 0: info = Spread(C::Red); break;
                case 1: info = Target(C::Red); break;
                case 2: info = Mirror(D::Left); break;
                default: info = Info(eUnitType::Disabled, C::None); break;
            }
            TovUnitManager::SetUnitColor(info.UnitColor, info.UnitType);
            scene.grid->PickingPlane->CreateUnitToGrid({x, y}, info);
        }
    }

    platform::HeadlessHost host;
    PuzzleScene scene;
};

void BM_RemoveAllUnits(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<BigBoard>(units);
        state.counters["objects"] = double(board->host.engine().objectCount());
        state.ResumeTiming();
        board->scene.factory->RemoveAllUnit();
        if (state.range(1)) board->host.Step();  // the frame's end frees what was destroyed
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    state.counters["units"] = units;
}
// Second argument 1: with the frame that follows, whose end frees the objects.
BENCHMARK(BM_RemoveAllUnits)->ArgsProduct({{500, 1000, 2000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EngineTeardown(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<BigBoard>(units);
        state.ResumeTiming();
        board.reset();
    }
    state.counters["units"] = units;
}
BENCHMARK(BM_EngineTeardown)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
