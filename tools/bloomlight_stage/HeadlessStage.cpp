#include "tools/bloomlight_stage/HeadlessStage.h"

#include <type_traits>
#include <variant>

#include "camera/TovCamera.h"
#include "camera/TovCameraInfo.h"
#include "content/Board.h"
#include "content/Content.h"
#include "content/UnitMaterials.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovBlendingTile.h"
#include "grid/TovColorRay.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tools/bloomlight_stage/StageJson.h"
#include "units/TovUnitColorRay.h"
#include "units/TovUnitColorable.h"
#include "units/TovUnitManager.h"

namespace stagetool {
namespace {

using json::Value;


Value Pair(int32_t x, int32_t y) {
    Value pair = Value::Array();
    pair.push(Value::Int(x));
    pair.push(Value::Int(y));
    return pair;
}

// The notes for the stored units the board did not take.
template <class Board>
std::vector<std::string> MissingUnits(const Board& board, const TovGrid& grid) {
    std::vector<std::string> notes;
    for (const auto& placed : board.Cells()) {
        if (placed.cell.UnitType == eUnitType::None) continue;
        const char* kind = UnitTypeName(placed.cell.UnitType);
        const std::string what = std::string(kind ? kind : "unit") + " at " + CellLabel(placed.x, placed.y);
        if (!grid.CheckMainGridRange({placed.x, placed.y}))
            notes.push_back(what + " lies outside the " + std::to_string(grid.GridSizeX) + " x " +
                            std::to_string(grid.GridSizeY) + " board and was dropped");
        else if (!grid.GetUnit({placed.x, placed.y}))
            notes.push_back(what + " was not created (the game has no unit of that kind)");
    }
    return notes;
}

}  // namespace

HeadlessStage::HeadlessStage(int gridSize) : host_(std::make_unique<platform::HeadlessHost>()) {
    platform::Engine& e = host_->engine();
    e.log().AddListener([this](const std::string& message, const std::string&, platform::LogType type) {
        if (type == platform::LogType::Error) errors_.push_back(message);
    });
    content::RegisterTemplates(e);

    e.BeginBatch();
    platform::GameObject* managers = e.CreateObject("UnitManagers");
    factory_ = managers->AddComponent<TovUnitManager>();
    content::CreateUnitMaterialManager(e, managers);
    e.EndBatch();

    grid_ = content::BuildBoard(e);
    camera_ = CreateMainCameraObject(e)->GetComponent<TovCamera>();
    grid_->InitializeGrid(gridSize);
}

HeadlessStage::~HeadlessStage() = default;

TovPickingPlane& HeadlessStage::pickingPlane() { return *grid_->PickingPlane; }

std::vector<std::string> HeadlessStage::Load(const TovStageObject& stage) {
    return std::visit(
        [this](const auto& stored) -> std::vector<std::string> {
            using Handler = std::decay_t<decltype(stored)>;
            Handler handler;
            if constexpr (std::is_same_v<Handler, TovDataManager>) {
                if (!stored.GridInfo) return {};
                handler.LoadGridData_FromGridInfo(*stored.GridInfo, pickingPlane());
                return MissingUnits(*stored.GridInfo, *grid_);
            } else {
                if (stored.SavedGridInfo) handler.LoadGridData_FromGridInfo(*stored.SavedGridInfo, pickingPlane());
                if constexpr (std::is_same_v<Handler, TovDataHandler_V3>) {
                    // The camera step of TovDataHandler_V3's load.
                    TovCameraInfo info;
                    stored.CameraInfo.CopyTo(info);
                    camera_->SetInGameCamera(info);
                }
                return stored.SavedGridInfo ? MissingUnits(*stored.SavedGridInfo, *grid_) : std::vector<std::string>{};
            }
        },
        stage);
}

std::string CellLabel(int32_t x, int32_t y) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "(" + std::string at -O2.
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ")";
    return text;
}

std::vector<std::string> FirstNotes(std::vector<std::string> notes, size_t max) {
    if (notes.size() <= max) return notes;
    const size_t more = notes.size() - max;
    notes.resize(max);
    notes.push_back("and " + std::to_string(more) + " more unit" + (more == 1 ? "" : "s") + " not on the board");
    return notes;
}

void HeadlessStage::RebuildAndCheck() {
    grid_->ResetGridSystem();
    grid_->CheckAllUnitComplete();
}

Value HeadlessStage::BlendReport() const {
    const TovGrid& grid = *grid_;
    const TovBlendingSystem& blending = *grid.BlendingSystem;
    Value report = Value::Object();
    report.set("size", Pair(grid.GridSizeX, grid.GridSizeY));

    Value tiles = Value::Array();
    Value rays = Value::Array();
    Value targets = Value::Array();
    for (int32_t y = 0; y < grid.GridSizeY; ++y) {
        for (int32_t x = 0; x < grid.GridSizeX; ++x) {
            Value tile = Value::Object();
            tile.set("x", Value::Int(x));
            tile.set("y", Value::Int(y));
            if (const TovBlendingTile* t = blending.Tile({x, y})) {
                tile.set("Color", EnumToJson(t->Color));
                tile.set("IsBlocked", Value::Bool(t->IsBlocked));
                tile.set("IsColorizeAndBlock", Value::Bool(t->IsColorizeAndBlock));
                tile.set("ReflectDir", EnumToJson(t->ReflectDir));
                Value slots = Value::Array();
                for (const TovBlendingInfo& slot : t->EffectedColors) slots.push(EnumToJson(slot.Color));
                tile.set("Slots", std::move(slots));
            }
            tiles.push(std::move(tile));

            TovUnit* unit = grid.GetUnit({x, y});
            if (!unit) continue;
            if (auto* source = dynamic_cast<TovUnitColorRay*>(unit)) {
                for (int k = 0; k < 4; ++k) {
                    const TovColorRay* ray = source->Rays[static_cast<size_t>(k)].get();
                    Value entry = Value::Object();
                    entry.set("x", Value::Int(x));
                    entry.set("y", Value::Int(y));
                    entry.set("ray", Value::Int(k));
                    entry.set("RayColor", EnumToJson(ray ? ray->RayColor : eUnitColor::None));
                    Value points = Value::Array();
                    if (ray)
                        for (const TovPoint2D& p : ray->RayPosInGrid) points.push(Pair(p.x, p.y));
                    entry.set("points", std::move(points));
                    rays.push(std::move(entry));
                }
            }
            if (unit->IsCheckable()) {
                Value target = Value::Object();
                target.set("x", Value::Int(x));
                target.set("y", Value::Int(y));
                target.set("UnitColor", EnumToJson(unit->UnitInfo.UnitColor));
                // What the completion test found for this target.
                const auto* colorable = dynamic_cast<const TovUnitColorable*>(unit);
                target.set("satisfied", Value::Bool(colorable && colorable->PrevCompleteState));
                targets.push(std::move(target));
            }
        }
    }
    report.set("tiles", std::move(tiles));
    report.set("rays", std::move(rays));
    report.set("targets", std::move(targets));
    report.set("IsColorableExist", Value::Bool(grid.IsColorableExist));
    report.set("IsCompleteAllUnits", Value::Bool(grid.IsCompleteAllUnits));
    return report;
}

}  // namespace stagetool
