// One full rebuild of the colour layer (WriteToBlendingSystem, then
// CheckAllUnitComplete) on three boards, and whether a rebuild allocates on
// the heap once every colour has been shown: it must not, since every tap
// and every finished swap causes one.
#include <benchmark/benchmark.h>


#include "bench/HeapCounter.h"
#include "platform/GuiInternal.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/units/PuzzleScene.h"

// ---------------------------------------------------------------- boards

namespace {

using namespace testboard;
using D = eUnitDirection;
using C = eUnitColor;

class Board {
public:
    explicit Board(int side = 10) {
        content::RegisterUnitTemplates(host.engine());
        scene = BuildPuzzleScene(host.engine(), side);
    }
    void Put(int x, int y, TovUnitInfo info) {
        TovUnitManager::SetUnitColor(info.UnitColor, info.UnitType);
        scene.grid->PickingPlane->CreateUnitToGrid({x, y}, info);
    }
    void Rebuild() {
        scene.grid->WriteToBlendingSystem();
        scene.grid->CheckAllUnitComplete();
    }
    // Every colour's tile material exists, and the boards' own rebuilds have run.
    // The interface fonts the first engine starts rasterising on a worker are
    // ready too: the heap counter sees every thread, and that worker would
    // count against the first rebuilds measured.
    void WarmUp() {
        platform::gui_internal::Fonts();
        TovBlendingTile* tile = scene.grid->BlendingSystem->Tile({0, 0});
        for (int c = 0; c < kUnitColorCount; ++c) tile->GetMaterial(static_cast<C>(c));
        for (int i = 0; i < 3; ++i) Rebuild();
    }

    // Points on all ray lines: how much tracing one rebuild does.
    size_t RayPoints() const {
        size_t points = 0;
        for (const auto& unit : scene.factory->GetUnitList())
            if (auto* source = dynamic_cast<TovUnitColorRay*>(unit.get()))
                for (const auto& ray : source->Rays) points += ray ? ray->RayPosInGrid.size() : 0;
        return points;
    }

    platform::HeadlessHost host;
    PuzzleScene scene;
};

TovUnitInfo FourRays(eUnitType type, C color) {
    TovUnitInfo info = Info(type, color);
    info.RayDirs = {D::Left, D::Top, D::Right, D::Bottom};
    info.MultipleColors = {C::Red, C::Yellow, C::Blue, C::Green};
    return info;
}

void Empty(Board&) {}

// About twenty units, four rays: what a mid-game stage holds.
void Typical(Board& b) {
    b.Put(0, 1, Ray(C::Red, {D::Right, D::None, D::None, D::None}));
    b.Put(2, 9, Ray(C::Blue, {D::Bottom, D::None, D::None, D::None}));
    b.Put(9, 6, Ray(C::Yellow, {D::Left, D::None, D::None, D::None}));
    b.Put(7, 0, Ray(C::Green, {D::Top, D::None, D::None, D::None}));
    b.Put(6, 1, Mirror(D::Left));
    b.Put(2, 4, Mirror(D::Right));
    b.Put(7, 6, Mirror(D::Left));
    b.Put(4, 4, Spread(C::Purple));
    b.Put(5, 8, Spread(C::Red));
    b.Put(8, 3, Spread(C::Blue));
    b.Put(1, 7, Info(eUnitType::ColorChange, C::Green));
    b.Put(4, 7, Sprout(C::Yellow, 2, true));
    b.Put(3, 2, Info(eUnitType::Disabled, C::None));
    b.Put(5, 4, Target(C::Purple));
    b.Put(6, 8, Target(C::Red));
    b.Put(8, 4, Target(C::Blue));
    b.Put(2, 6, Target(C::Transparent));
    b.Put(4, 1, Target(C::Red));
    b.Put(0, 5, Target(C::Green));
    b.Put(9, 9, Info(eUnitType::Disabled, C::None));
}

// Every source fires four rays through a field of mirrors.
void Worst(Board& b) {
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            if ((x + y) % 2 == 1) {
                b.Put(x, y, Mirror((x / 2 + y) % 2 ? D::Right : D::Left));
            } else if ((x * 7 + y * 3) % 5 == 0) {
                b.Put(x, y, FourRays((x + y) % 4 ? eUnitType::ColorRay : eUnitType::MultipleColorSpread,
                                     (x % 3) ? C::Blue : C::Red));
            } else if ((x + 2 * y) % 6 == 0) {
                b.Put(x, y, Target(C::Purple));
            }
        }
}

// The board side is a build setting: 6,400 units on a 100 x 100 board,
// sources of every kind among mirrors, stones and targets.
constexpr int kLargeSide = 100;
void Large(Board& b) {
    int placed = 0;
    for (int y = 0; y < kLargeSide && placed < 6400; ++y)
        for (int x = 0; x < kLargeSide && placed < 6400; ++x) {
            if ((x * 5 + y * 3) % 25 >= 16) continue;  // 16 of every 25 cells hold a unit
            ++placed;
            switch ((x * 7 + y * 11) % 10) {
                case 0: b.Put(x, y, Ray(C::Red, {D::Right, D::Top, D::None, D::None})); break;
                case 1: b.Put(x, y, Spread(C::Blue)); break;
                case 2: b.Put(x, y, Mirror((x + y) % 2 ? D::Left : D::Right)); break;
                case 3: b.Put(x, y, Target(C::Purple)); break;
                case 4: b.Put(x, y, Info(eUnitType::ColorChange, C::Green)); break;
                case 5: b.Put(x, y, FourRays(eUnitType::MultipleColorSpread, C::Yellow)); break;
                case 6: b.Put(x, y, Sprout(C::Yellow, 2, x % 2 == 0)); break;
                case 7: b.Put(x, y, Target(C::Blue)); break;
                default: b.Put(x, y, Info(eUnitType::Disabled, C::None)); break;
            }
        }
}

void BM_Rebuild(benchmark::State& state, void (*layout)(Board&), int side) {
    Board board(side);
    layout(board);
    board.WarmUp();
    if (HeapAllocationCount() == 0) state.SkipWithError("the heap counter is not linked in");
    const long before = HeapAllocationCount();
    long rebuilds = 0;
    for (auto _ : state) {
        board.Rebuild();
        ++rebuilds;
    }
    const long allocations = HeapAllocationCount() - before;
    state.counters["units"] = static_cast<double>(board.scene.factory->GetUnitList().size());
    state.counters["ray_points"] = static_cast<double>(board.RayPoints());
    state.counters["heap_allocs_per_rebuild"] = rebuilds ? static_cast<double>(allocations) / rebuilds : 0;
    if (allocations != 0) state.SkipWithError("a rebuild allocated on the heap");
}

BENCHMARK_CAPTURE(BM_Rebuild, EmptyBoard, &Empty, 10);
BENCHMARK_CAPTURE(BM_Rebuild, TypicalStage, &Typical, 10);
BENCHMARK_CAPTURE(BM_Rebuild, WorstCase, &Worst, 10);
BENCHMARK_CAPTURE(BM_Rebuild, Large6400Units, &Large, kLargeSide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
