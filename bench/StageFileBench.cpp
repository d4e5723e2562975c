// A full 10 x 10 stage of the current format: encoding it, decoding it (the
// direct codec, and the generic graph path beside it), and loading it onto a live board (remove all, create every unit, install the
// camera) as the game does between two stages.
#include <benchmark/benchmark.h>

#include "camera/TovCamera.h"
#include "platform/headless/HeadlessHost.h"
#include "stagedata/StageData.h"
#include "stagedata/nrbf/Reader.h"
#include "tests/units/PuzzleScene.h"

namespace {

using D = eUnitDirection;
using C = eUnitColor;

// Every cell filled, cycling through the kinds that have templates.
TovDataHandler_V3 FullStage() {
    const eUnitType kinds[] = {eUnitType::ColorSpread, eUnitType::Colorable, eUnitType::ColorRay,
                               eUnitType::Reflector,   eUnitType::Disabled,  eUnitType::MultipleColorSpread};
    TovDataHandler_V3 stage;
    stage.SavedGridInfo.emplace(10, 10);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) {
            TovUnitInfo_ToSave_V2 cell;
            cell.UnitType = kinds[(x + y) % 6];
            cell.UnitColor = static_cast<C>(1 + (x * 3 + y) % 10);
            cell.UnitDirection = static_cast<D>(1 + (x + 2 * y) % 4);
            cell.IsMovable = (x + y) % 2 == 0;
            cell.RayDirs = {D::Left, D::None, D::Right, D::None};
            cell.MultipleColors = {C::Red, C::None, C::Blue, C::None};
            stage.SavedGridInfo->Set(x, y, cell);
        }
    stage.CameraInfo.PosY = 12;
    stage.CameraInfo.RotW = 1;
    return stage;
}

void BM_EncodeFullStage(benchmark::State& state) {
    const TovStageObject stage = FullStage();
    size_t bytes = 0;
    for (auto _ : state) bytes = StageRecords::Encode(stage).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeFullStage);

void BM_DecodeFullStage(benchmark::State& state) {
    const auto bytes = StageRecords::Encode(FullStage());
    for (auto _ : state) benchmark::DoNotOptimize(StageRecords::DecodeAs<TovDataHandler_V3>(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeFullStage);

// The generic graph path beside them, which every file not in the layout
// .NET writes (and every damaged file) takes.
void BM_EncodeFullStageGeneric(benchmark::State& state) {
    const TovStageObject stage = FullStage();
    for (auto _ : state) benchmark::DoNotOptimize(StageRecords::EncodeGeneric(stage, nrbf::kGameLibrary));
}
BENCHMARK(BM_EncodeFullStageGeneric);

void BM_DecodeFullStageGeneric(benchmark::State& state) {
    const auto bytes = StageRecords::Encode(FullStage());
    for (auto _ : state) benchmark::DoNotOptimize(StageRecords::DecodeGeneric(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeFullStageGeneric);

// The two halves of a generic decode: bytes to the graph, graph to records.
void BM_ReadFullStageGraph(benchmark::State& state) {
    const auto bytes = StageRecords::Encode(FullStage());
    for (auto _ : state) benchmark::DoNotOptimize(nrbf::read(bytes, {.allowedClasses = &StageRecords::ClassNames()}));
}
BENCHMARK(BM_ReadFullStageGraph);

void BM_FullStageFromGraph(benchmark::State& state) {
    const nrbf::Graph graph = nrbf::read(StageRecords::Encode(FullStage()));
    for (auto _ : state) benchmark::DoNotOptimize(StageRecords::FromGraphAs<TovDataHandler_V3>(graph));
}
BENCHMARK(BM_FullStageFromGraph);

void BM_LoadFullStageOntoTheBoard(benchmark::State& state) {
    platform::HeadlessHost host;
    content::RegisterUnitTemplates(host.engine());
    testboard::PuzzleScene scene = testboard::BuildPuzzleScene(host.engine());
    auto* camera = CreateMainCameraObject(host.engine())->GetComponent<TovCamera>();
    host.Step();
    const auto bytes = StageRecords::Encode(FullStage());
    TovDataHandler_V3 handler;
    for (auto _ : state) {
        scene.factory->RemoveAllUnit();
        handler.LoadFromWWW(bytes, *scene.grid->PickingPlane, *camera);
        host.Step();  // release the removed units, as the frames between two stages do
        host.ClearLog();
    }
}
BENCHMARK(BM_LoadFullStageOntoTheBoard)->Unit(benchmark::kMillisecond);

}  // namespace
