#pragma once
// A stage as the rules core sees it, with no engine: the board the game's
// load would leave on its 10 x 10 grid (records of kind None skipped, cells
// off the board or of kinds the game cannot make dropped, each with a note),
// and the blend report of one rebuild of its colours.
#include <cstdint>
#include <string>
#include <vector>

#include "rules/Rules.h"
#include "stagedata/StageRecords.h"
#include "json/Json.h"

namespace stagetool {

// The game's board size.
inline constexpr int32_t kGameBoardSize = 10;

// The board the game's load makes of `stage`; a note for every stored unit
// that is not on it afterwards goes to `notes`.
TovRulesBoard LoadedBoard(const TovStageObject& stage, std::vector<std::string>& notes);

// The colour layer, the rays and the targets as `blend` prints them:
// {"size", "tiles", "rays", "targets", "IsColorableExist", "IsCompleteAllUnits"}.
json::Value BlendReport(const TovRulesBoard& board, const TovColorLayer& layer);

// A board cell as messages name it: "(x, y)".
inline std::string CellLabel(int32_t x, int32_t y) { return CellName({x, y}); }

// The first `max` notes, then one line saying how many more there were.
std::vector<std::string> FirstNotes(std::vector<std::string> notes, size_t max = 10);

}  // namespace stagetool
