// The editor's undo on a full 10 x 10 board: one step back (every unit
// removed, a hundred rebuilt from the snapshot, the colour layer rebuilt) and
// the snapshot that each recorded edit takes. Run in the real main scene in
// editor mode on the headless back-end.
#include <benchmark/benchmark.h>

#include "app/GameSettings.h"
#include "app/TovProcess.h"
#include "content/Content.h"
#include "editor/TovTopUI.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "platform/headless/HeadlessHost.h"
#include "units/TovUnitManager.h"

namespace {

class FullBoardEditor {
public:
    FullBoardEditor() {
        GameSettings settings;
        settings.ExecuteMode = eExecMode::Editor;
        settings.StageIndexMax = 1;
        content::RegisterContent(host.engine(), settings);
        host.engine().LoadSceneNow("MainScene");
        host.Step();
        grid = TovProcess::Instance->Floor.get();
        bar = host.engine().FindObjectOfType<TovTopUI>();
        // A busy board: spreads, rays, mirrors, changers and targets in every cell.
        const eUnitType kinds[] = {eUnitType::ColorSpread, eUnitType::ColorRay, eUnitType::Reflector,
                                   eUnitType::ColorChange, eUnitType::Colorable};
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                TovUnitInfo info;
                info.UnitType = kinds[(x + 2 * y) % 5];
                info.UnitDirection = info.UnitType == eUnitType::Reflector ? eUnitDirection::Left : eUnitDirection::Right;
                info.RayDirs = {eUnitDirection::Right, eUnitDirection::None, eUnitDirection::None, eUnitDirection::Top};
                info.IsMovable = (x + y) % 2 == 0;
                TovUnitManager::SetUnitColor(static_cast<eUnitColor>(1 + (x * 3 + y) % 10), info.UnitType);
                grid->PickingPlane->CreateUnitToGrid({x, y}, info);
            }
        grid->ResetGridSystem();
        bar->AddStatusToHistory();
        bar->AddStatusToHistory();
    }

    platform::HeadlessHost host;
    TovGrid* grid = nullptr;
    TovTopUI* bar = nullptr;
};

void BM_UndoOnAFullBoard(benchmark::State& state) {
    FullBoardEditor editor;
    for (auto _ : state) {
        // Undo and redo alternate between the two full entries.
        if (editor.bar->m_UndoMultiSystem->m_NowPos == 1) editor.bar->Undo();
        else editor.bar->Redo();
        state.PauseTiming();
        editor.host.Step();  // the frame ends: destroyed units are released
        state.ResumeTiming();
    }
    state.counters["units"] = static_cast<double>(TovUnitManager::Instance->GetUnitList().size());
}
BENCHMARK(BM_UndoOnAFullBoard)->Unit(benchmark::kMillisecond);

void BM_RecordAFullBoardStep(benchmark::State& state) {
    FullBoardEditor editor;
    for (auto _ : state) {
        editor.bar->AddStatusToHistory();
        state.PauseTiming();
        if (editor.bar->m_UndoMultiSystem->m_History.size() > 1000) editor.bar->m_UndoMultiSystem->m_History.resize(2);
        editor.bar->m_UndoMultiSystem->m_NowPos = static_cast<int32_t>(editor.bar->m_UndoMultiSystem->m_History.size()) - 1;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordAFullBoardStep)->Unit(benchmark::kMicrosecond);

}  // namespace
