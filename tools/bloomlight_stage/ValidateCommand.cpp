// validate FILE...: checks every file and reports every problem found, one
// line each: "FILE: ok" or "FILE: error: REASON", then "FILE: warning: ..."
// for what the game would take but probably should not get.
#include <cmath>
#include <exception>
#include <new>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "tools/bloomlight_stage/Command.h"
#include "tools/bloomlight_stage/RulesStage.h"
#include "tools/bloomlight_stage/StageInput.h"

namespace stagetool {
namespace {

template <class Board>
void CheckBoard(const std::optional<Board>& board, std::vector<std::string>& warnings) {
    if (!board) return;
    if (board->SizeX() != 10 || board->SizeY() != 10)
        warnings.push_back("the board is " + std::to_string(board->SizeX()) + " x " + std::to_string(board->SizeY()) +
                           "; the game's board is 10 x 10");
    int targets = 0;
    int empty = 0;
    std::string firstEmpty;
    for (const auto& placed : board->Cells()) {
        if (placed.cell.UnitType == eUnitType::Colorable) ++targets;
        if (placed.cell.UnitType == eUnitType::None && empty++ == 0) firstEmpty = CellLabel(placed.x, placed.y);
    }
    if (empty == 1) warnings.push_back("cell " + firstEmpty + " holds a record of kind None, which loading skips");
    if (empty > 1)
        warnings.push_back(std::to_string(empty) + " cells, the first at " + firstEmpty +
                           ", hold records of kind None, which loading skips");
    if (targets == 0) warnings.push_back("no target blocks: the stage can never be cleared");
}

// A camera that shows nothing is an error (CheckCameraShowsTheBoard); this is what the game takes but looks odd.
void CheckCamera(const TovCameraInfo_ToSave& c, std::vector<std::string>& warnings) {
    if (!c.ViewProblems().empty()) return;
    const double length = std::sqrt(double(c.RotW) * c.RotW + double(c.RotX) * c.RotX + double(c.RotY) * c.RotY +
                                    double(c.RotZ) * c.RotZ);
    if (std::fabs(length - 1.0) > 1e-3)
        warnings.push_back("camera rotation (RotW, RotX, RotY, RotZ) is not a unit quaternion");
}

// The game would show such a stage under its own view instead: refused.
void CheckCameraShowsTheBoard(const TovStageObject& stage) {
    const auto* current = std::get_if<TovDataHandler_V3>(&stage);
    if (!current) return;
    std::string why;
    for (const std::string& problem : current->CameraInfo.ViewProblems()) why += (why.empty() ? "" : "; ") + problem;
    if (!why.empty()) throw ToolError("the stage's camera cannot show anything: " + why);
}

std::vector<std::string> Warnings(const TovStageObject& stage) {
    std::vector<std::string> warnings;
    std::visit(
        [&warnings](const auto& handler) {
            using Handler = std::decay_t<decltype(handler)>;
            if constexpr (std::is_same_v<Handler, TovDataManager>) {
                CheckBoard(handler.GridInfo, warnings);
            } else {
                CheckBoard(handler.SavedGridInfo, warnings);
                if constexpr (std::is_same_v<Handler, TovDataHandler_V3>) CheckCamera(handler.CameraInfo, warnings);
            }
        },
        stage);
    if (!std::holds_alternative<TovDataHandler_V3>(stage))
        warnings.push_back("legacy format " + std::string(StageRecords::RootClassName(stage)) +
                           ": the game loads only TovDataHandler_V3 stages");

    // What the game's load makes of it, by the rules core.
    std::vector<std::string> notes;
    const TovRulesBoard board = LoadedBoard(stage, notes);
    for (std::string& note : FirstNotes(notes)) warnings.push_back(std::move(note));
    if (rules::CheckCompletion(board, rules::Blend(board, false)).IsCompleteAllUnits)
        warnings.push_back("the stage is complete as loaded: it clears at once, with 0 moves");
    return warnings;
}

int RunValidate(Invocation& invocation) {
    ExpectArgs(invocation, 1, SIZE_MAX);
    bool allOk = true;
    for (const std::string& path : invocation.args) {
        std::vector<std::string> warnings;
        try {
            const LoadedStage loaded = DecodeStage(ReadInputFile(path));
            CheckCameraShowsTheBoard(loaded.stage);
            warnings = Warnings(loaded.stage);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            invocation.out << path << ": error: " << e.what() << "\n";
            allOk = false;
            continue;
        }
        invocation.out << path << ": ok\n";
        for (const std::string& w : warnings) invocation.out << path << ": warning: " << w << "\n";
    }
    return allOk ? kExitOk : kExitFailure;
}

}  // namespace

Command ValidateCommand() {
    return {
        "validate", "validate FILE...",
        "check stage files: \"FILE: ok\" or \"FILE: error: REASON\" each, plus warnings; exit 0 only when all are ok",
        RunValidate};
}

}  // namespace stagetool
