#pragma once
// The plain breadth-first search the solver is measured against: the same
// moves (rules::LegalMoves) and the same rules (rules::Blend), but every
// state a whole board copied into the queue and hashed as its bytes, no
// packing and no per-kind symmetry beyond what equal boards give anyway.
#include <cstring>
#include <deque>
#include <string>
#include <unordered_set>

#include "rules/Rules.h"

namespace bench {

struct PlainResult {
    bool solved = false;
    size_t moves = 0;
    size_t states = 0;
};

inline std::string BoardKey(const TovRulesBoard& board) {
    std::string key;
    key.reserve(board.Cells().size() * sizeof(TovUnitInfo));
    for (const TovUnitInfo& cell : board.Cells()) {
        int32_t fields[] = {static_cast<int32_t>(cell.UnitType), static_cast<int32_t>(cell.UnitColor),
                            static_cast<int32_t>(cell.UnitDirection), cell.IsMovable, cell.IsRotatable,
                            static_cast<int32_t>(cell.RayDirs[0]), static_cast<int32_t>(cell.RayDirs[1]),
                            static_cast<int32_t>(cell.RayDirs[2]), static_cast<int32_t>(cell.RayDirs[3]),
                            static_cast<int32_t>(cell.MultipleColors[0]), static_cast<int32_t>(cell.MultipleColors[1]),
                            static_cast<int32_t>(cell.MultipleColors[2]), static_cast<int32_t>(cell.MultipleColors[3])};
        key.append(reinterpret_cast<const char*>(fields), sizeof fields);
    }
    return key;
}

inline PlainResult PlainSearch(const TovRulesBoard& start, size_t maxStates) {
    PlainResult result;
    auto clears = [](const TovRulesBoard& b) { return rules::IsComplete(b, rules::Blend(b, false)); };
    std::unordered_set<std::string> seen{BoardKey(start)};
    std::deque<std::pair<TovRulesBoard, size_t>> queue{{start, 0}};
    result.states = 1;
    if (clears(start)) return {true, 0, 1};
    while (!queue.empty() && seen.size() <= maxStates) {
        auto [board, depth] = std::move(queue.front());
        queue.pop_front();
        for (const TovMove& move : rules::LegalMoves(board)) {
            TovRulesBoard next = board;
            rules::ApplyMove(next, move);
            if (!seen.insert(BoardKey(next)).second) continue;
            result.states = seen.size();
            if (clears(next)) return {true, depth + 1, seen.size()};
            queue.emplace_back(std::move(next), depth + 1);
        }
    }
    return result;
}

}  // namespace bench
