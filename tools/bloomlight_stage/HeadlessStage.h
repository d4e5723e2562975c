#pragma once
// A stage on a fresh headless board, set up as the game's main scene sets
// up its board: the game's real unit and tile templates, the unit factory
// and material tables, the grid (default 10 x 10) with its picking plane and
// colour layer, and the main camera. Load() creates a stage's units the way
// the game's loader for that format does (the factory's colour-to-create
// table set per cell, then the picking plane); RebuildAndCheck() is the load's
// completion step (one colour rebuild, then the completion test).
//
// Nothing is stepped: Load and RebuildAndCheck run within one frame, as the
// game's own load does. A caller that plays on (taps, swaps) drives the host.
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"
#include "stagedata/StageRecords.h"
#include "tools/bloomlight_stage/Json.h"

class TovCamera;
class TovGrid;
class TovPickingPlane;
class TovUnitManager;

namespace stagetool {

class HeadlessStage {
public:
    explicit HeadlessStage(int gridSize = 10);
    ~HeadlessStage();
    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    platform::HeadlessHost& host() { return *host_; }
    platform::Engine& engine() { return host_->engine(); }
    TovGrid& grid() { return *grid_; }
    TovPickingPlane& pickingPlane();
    TovCamera& camera() { return *camera_; }
    TovUnitManager& factory() { return *factory_; }

    // Creates the stage's units as the game's loader of its format does;
    // a TovDataHandler_V3 also becomes the camera's in-game view. Returns a
    // note for every stored unit that is not on the board afterwards (outside
    // the board, or a kind the factory cannot make).
    std::vector<std::string> Load(const TovStageObject& stage);

    // The load's completion step: TovGrid::ResetGridSystem(), then
    // TovGrid::CheckAllUnitComplete().
    void RebuildAndCheck();

    // The colour layer, the rays and the targets as `blend` prints them:
    // {"size", "tiles", "rays", "targets", "IsColorableExist", "IsCompleteAllUnits"}.
    json::Value BlendReport() const;

    // Error lines the game wrote to its log since the stage was made.
    const std::vector<std::string>& gameErrors() const { return errors_; }

private:
    std::unique_ptr<platform::HeadlessHost> host_;
    TovGrid* grid_ = nullptr;
    TovCamera* camera_ = nullptr;
    TovUnitManager* factory_ = nullptr;
    std::vector<std::string> errors_;
};

// A board cell as messages name it: "(x, y)".
std::string CellLabel(int32_t x, int32_t y);

// The first `max` notes, then one line saying how many more there were.
std::vector<std::string> FirstNotes(std::vector<std::string> notes, size_t max = 10);

}  // namespace stagetool
