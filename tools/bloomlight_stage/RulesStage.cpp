#include "tools/bloomlight_stage/RulesStage.h"

#include <type_traits>
#include <variant>

#include "tools/bloomlight_stage/StageJson.h"

namespace stagetool {
namespace {

using json::Value;

Value Pair(int32_t x, int32_t y) {
    Value pair = Value::Array();
    pair.push(Value::Int(x));
    pair.push(Value::Int(y));
    return pair;
}

}  // namespace

TovRulesBoard LoadedBoard(const TovStageObject& stage, std::vector<std::string>& notes) {
    return std::visit(
        [&notes](const auto& stored) -> TovRulesBoard {
            using Handler = std::decay_t<decltype(stored)>;
            if constexpr (std::is_same_v<Handler, TovDataManager>) {
                if (stored.GridInfo) return BoardFromStage(*stored.GridInfo, kGameBoardSize, kGameBoardSize, &notes);
            } else {
                if (stored.SavedGridInfo)
                    return BoardFromStage(*stored.SavedGridInfo, kGameBoardSize, kGameBoardSize, &notes);
            }
            return TovRulesBoard(kGameBoardSize, kGameBoardSize);
        },
        stage);
}

std::vector<std::string> FirstNotes(std::vector<std::string> notes, size_t max) {
    if (notes.size() <= max) return notes;
    const size_t more = notes.size() - max;
    notes.resize(max);
    notes.push_back("and " + std::to_string(more) + " more unit" + (more == 1 ? "" : "s") + " not on the board");
    return notes;
}

Value BlendReport(const TovRulesBoard& board, const TovColorLayer& layer) {
    const TovCompletion completion = rules::CheckCompletion(board, layer);
    Value report = Value::Object();
    report.set("size", Pair(board.SizeX(), board.SizeY()));

    Value tiles = Value::Array();
    Value rays = Value::Array();
    Value targets = Value::Array();
    size_t nextRay = 0;
    for (int32_t y = 0; y < board.SizeY(); ++y) {
        for (int32_t x = 0; x < board.SizeX(); ++x) {
            const TovLayerTile& t = layer.Tile({x, y});
            Value tile = Value::Object();
            tile.set("x", Value::Int(x));
            tile.set("y", Value::Int(y));
            tile.set("Color", EnumToJson(t.Color));
            tile.set("IsBlocked", Value::Bool(t.IsBlocked));
            tile.set("IsColorizeAndBlock", Value::Bool(t.IsColorizeAndBlock));
            tile.set("ReflectDir", EnumToJson(t.ReflectDir));
            Value slots = Value::Array();
            for (eUnitColor slot : t.Slots) slots.push(EnumToJson(slot));
            tile.set("Slots", std::move(slots));
            tiles.push(std::move(tile));

            for (; nextRay < layer.Rays.size() && layer.Rays[nextRay].source == TovPoint2D(x, y); ++nextRay) {
                const TovRayTrace& ray = layer.Rays[nextRay];
                Value entry = Value::Object();
                entry.set("x", Value::Int(x));
                entry.set("y", Value::Int(y));
                entry.set("ray", Value::Int(ray.rayIndex));
                entry.set("RayColor", EnumToJson(ray.RayColor));
                Value points = Value::Array();
                for (const TovPoint2D& p : ray.points) points.push(Pair(p.x, p.y));
                entry.set("points", std::move(points));
                rays.push(std::move(entry));
            }
            const TovUnitInfo& unit = board.Cell({x, y});
            if (KindTraits(unit.UnitType).isTarget) {
                Value target = Value::Object();
                target.set("x", Value::Int(x));
                target.set("y", Value::Int(y));
                target.set("UnitColor", EnumToJson(unit.UnitColor));
                target.set("satisfied", Value::Bool(rules::TargetSatisfied(unit.UnitColor, t.Color)));
                targets.push(std::move(target));
            }
        }
    }
    report.set("tiles", std::move(tiles));
    report.set("rays", std::move(rays));
    report.set("targets", std::move(targets));
    report.set("IsColorableExist", Value::Bool(completion.IsColorableExist));
    report.set("IsCompleteAllUnits", Value::Bool(completion.IsCompleteAllUnits));
    return report;
}

}  // namespace stagetool
