#pragma once
// A stage file's board: the rank-2 array `Cell[,]` of the stage records,
// dimension 0 the columns (x), dimension 1 the rows (y), an empty cell null.
// Only the occupied cells are kept, so a file that declares a huge array of
// nulls costs nothing; the occupied cells are visited y outer, x inner, the
// order of every whole-board scan.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

template <class Cell>
class TovStageBoard {
public:
    struct Placed {
        int32_t x;
        int32_t y;
        const Cell& cell;
    };

    TovStageBoard() = default;
    // Throws std::invalid_argument for a negative length or more than
    // 2^31 - 1 cells (what one array of the file format can hold).
    TovStageBoard(int32_t sizeX, int32_t sizeY) : sizeX_(sizeX), sizeY_(sizeY) {
        if (sizeX < 0 || sizeY < 0) throw std::invalid_argument("a board length is negative");
        if (static_cast<int64_t>(sizeX) * sizeY > INT32_MAX)
            throw std::invalid_argument("a board holds at most 2^31 - 1 cells");
    }

    // The length of dimension 0 (x) or 1 (y), as .NET's GetLength.
    int32_t GetLength(int dimension) const { return dimension == 0 ? sizeX_ : sizeY_; }
    int32_t SizeX() const { return sizeX_; }
    int32_t SizeY() const { return sizeY_; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && x < sizeX_ && y >= 0 && y < sizeY_; }

    // The cell's record; nullptr for an empty cell or one outside the board.
    const Cell* Get(int32_t x, int32_t y) const {
        auto it = cells_.find({y, x});
        return it == cells_.end() ? nullptr : &it->second;
    }
    // Fills (or with nullopt empties) a cell; std::out_of_range outside the board.
    void Set(int32_t x, int32_t y, std::optional<Cell> cell) {
        if (!Contains(x, y))
            throw std::out_of_range("cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                    ") is outside the board");
        if (cell)
            cells_.insert_or_assign({y, x}, std::move(*cell));
        else
            cells_.erase({y, x});
    }

    // The occupied cells, y outer, x inner, both upward.
    std::vector<Placed> Cells() const {
        std::vector<Placed> placed;
        placed.reserve(cells_.size());
        for (const auto& [key, cell] : cells_) placed.push_back({key.second, key.first, cell});
        return placed;
    }
    size_t CellCount() const { return cells_.size(); }
    void Clear() { cells_.clear(); }

    friend bool operator==(const TovStageBoard& a, const TovStageBoard& b) {
        return a.sizeX_ == b.sizeX_ && a.sizeY_ == b.sizeY_ && a.cells_ == b.cells_;
    }

private:
    int32_t sizeX_ = 0;
    int32_t sizeY_ = 0;
    std::map<std::pair<int32_t, int32_t>, Cell> cells_;  // keyed (y, x): scan order
};
