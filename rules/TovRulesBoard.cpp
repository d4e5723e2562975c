/*
 * Stores the rules' board as one flat array and fills it from a stage's stored records.
 * BoardFromStage walks the records in stored order, turns each one it keeps into a TovUnitInfo
 * through InfoOf and writes it with Set, so a later record for the same cell replaces an earlier
 * one.
 */
#include "rules/TovRulesBoard.h"

#include <algorithm>

#include "rules/TovUnitKindTraits.h"

namespace {

// At returns a reference, so its answer for a point off the board must outlive the call.
const TovUnitInfo kEmpty{};

// Overload resolution prefers this non-template for a plain TovUnitInfo; the other record types go
// through CopyToUnitInfo.
TovUnitInfo InfoOf(const TovUnitInfo& record) { return record; }
template <class Record>
TovUnitInfo InfoOf(const Record& record) {
    TovUnitInfo info;
    record.CopyToUnitInfo(info);
    return info;
}

}  // namespace

// Clamping comes before the casts, since a negative length would become a huge size_t; (-1, 5)
// gives a 0 x 5 board without cells. cells_ reads both lengths, so they must stay declared before
// it.
TovRulesBoard::TovRulesBoard(int32_t sizeX, int32_t sizeY)
    : sizeX_(std::max(0, sizeX)), sizeY_(std::max(0, sizeY)),
      cells_(static_cast<size_t>(sizeX_) * static_cast<size_t>(sizeY_)) {}

const TovUnitInfo& TovRulesBoard::At(TovPoint2D p) const { return Contains(p) ? cells_[Index(p)] : kEmpty; }

std::string CellName(TovPoint2D p) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "(" + std::string at -O2.
    std::string text = "(";
    text += std::to_string(p.x);
    text += ", ";
    text += std::to_string(p.y);
    text += ")";
    return text;
}

template <class Record>
TovRulesBoard BoardFromStage(const TovStageBoard<Record>& stored, int32_t sizeX, int32_t sizeY,
                             std::vector<std::string>* dropped) {
    TovRulesBoard board(sizeX, sizeY);
    for (const auto& placed : stored.Cells()) {
        const Record& record = placed.cell;
        if (record.UnitType == eUnitType::None) continue;
        const TovPoint2D at{placed.x, placed.y};
        const char* kind = UnitTypeName(record.UnitType);
        const std::string what = std::string(kind ? kind : "unit") + " at " + CellName(at);
        // Set would refuse this cell too, but silently; testing here lets the note be written.
        if (!board.Contains(at)) {
            if (dropped)
                dropped->push_back(what + " lies outside the " + std::to_string(board.SizeX()) + " x " +
                                   std::to_string(board.SizeY()) + " board and was dropped");
            continue;
        }
        if (!KindTraits(record.UnitType).makeable || static_cast<int>(record.UnitType) >= kUnitTypeCount ||
            static_cast<int>(record.UnitType) < 0) {
            if (dropped) dropped->push_back(what + " was not created (the game has no unit of that kind)");
            continue;
        }
        board.Set(at, InfoOf(record));
    }
    return board;
}

// The template's body is visible only here, so another record type needs its own instantiation.
template TovRulesBoard BoardFromStage(const TovStageBoard<TovUnitInfo>&, int32_t, int32_t, std::vector<std::string>*);
template TovRulesBoard BoardFromStage(const TovStageBoard<TovUnitInfo_ToSave>&, int32_t, int32_t,
                                      std::vector<std::string>*);
template TovRulesBoard BoardFromStage(const TovStageBoard<TovUnitInfo_ToSave_V2>&, int32_t, int32_t,
                                      std::vector<std::string>*);
