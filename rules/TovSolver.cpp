#include "rules/TovSolver.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

#include "rules/TovColorLayer.h"
#include "rules/TovUnitKindTraits.h"

namespace rules {

TovUnitInfo RulesLook(const TovUnitInfo& info, int boardReach) {
    const TovUnitKindTraits& traits = KindTraits(info.UnitType);
    TovUnitInfo look;
    look.UnitType = info.UnitType;
    look.IsMovable = info.IsMovable;
    look.IsRotatable = info.IsRotatable;
    const bool emits = traits.emission != eEmission::Nothing;
    if (emits || traits.isTarget || traits.turn == eTurn::ColourCycle) look.UnitColor = info.UnitColor;
    if (traits.mark == eCellMark::Mirror) look.UnitDirection = info.UnitDirection;
    if (traits.emission == eEmission::Rays || traits.emission == eEmission::RaysEachColour) look.RayDirs = info.RayDirs;
    if (traits.emission == eEmission::RaysEachColour) look.MultipleColors = info.MultipleColors;
    if (traits.emission == eEmission::Grow) {
        // Only whether the sprout grows upright counts, and stages past the board's reach look alike.
        if (info.RayDirs[0] != eUnitDirection::None) look.RayDirs[0] = eUnitDirection::Top;
        const int beyond = std::max(4, boardReach + 1);
        const int stage = static_cast<int>(info.UnitDirection);
        look.UnitDirection = stage > beyond ? static_cast<eUnitDirection>(beyond + 1) : info.UnitDirection;
    }
    return look;
}

TovUnitInfo RulesLook(const TovUnitInfo& info) { return RulesLook(info, 10); }

namespace {

constexpr size_t kMaxOrbit = 64;

// The search's fixed frame: which cells hold movable blocks, the kinds of
// block that move over them, and the turnable blocks with their cycles.
struct Frame {
    TovRulesBoard fixedBoard;               // the board with everything that never changes
    std::vector<TovPoint2D> slots;          // cells of the movable blocks, scan order
    std::vector<TovUnitInfo> kinds;         // distinct looks of movable blocks
    std::vector<bool> kindPickable;         // a tap can pick it up (not floor)
    struct Turnable {
        TovPoint2D cell;
        std::vector<TovUnitInfo> orbit;     // looks along its turns
        std::vector<uint8_t> next;          // orbit index after one turn
    };
    std::vector<Turnable> turnables;
    size_t width = 0;                       // bytes per state
    bool searchable = true;
};

Frame MakeFrame(const TovRulesBoard& board, std::vector<uint8_t>& start) {
    Frame frame;
    frame.fixedBoard = board;
    const int reach = std::max(board.SizeX(), board.SizeY());
    std::vector<uint8_t> slotKinds;
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x) {
            const TovUnitInfo& info = board.Cell({x, y});
            if (info.UnitType == eUnitType::None) continue;
            if (info.IsMovable) {
                const TovUnitInfo look = RulesLook(info, reach);
                auto it = std::find(frame.kinds.begin(), frame.kinds.end(), look);
                if (it == frame.kinds.end()) {
                    frame.kinds.push_back(look);
                    frame.kindPickable.push_back(!KindTraits(look.UnitType).isFloor);
                    it = frame.kinds.end() - 1;
                }
                frame.slots.push_back({x, y});
                slotKinds.push_back(static_cast<uint8_t>(it - frame.kinds.begin()));
            } else if (CheckMove(board, TovMove::Turn({x, y})).empty()) {
                Frame::Turnable turnable{{x, y}, {}, {}};
                TovUnitInfo now = info;
                turnable.orbit.push_back(RulesLook(now, reach));
                for (;;) {
                    TurnUnit(now);
                    const TovUnitInfo look = RulesLook(now, reach);
                    auto seen = std::find(turnable.orbit.begin(), turnable.orbit.end(), look);
                    turnable.next.push_back(static_cast<uint8_t>(seen - turnable.orbit.begin()));
                    if (seen != turnable.orbit.end()) break;
                    if (turnable.orbit.size() >= kMaxOrbit) {
                        frame.searchable = false;  // a damaged value that never comes round
                        break;
                    }
                    turnable.orbit.push_back(look);
                }
                frame.turnables.push_back(std::move(turnable));
            }
        }
    if (frame.kinds.size() > 255) frame.searchable = false;
    // At least one byte, so a board with nothing to move is still one state.
    frame.width = std::max<size_t>(1, frame.slots.size() + frame.turnables.size());
    start = slotKinds;
    start.resize(frame.width, 0);
    return frame;
}

// One worker's board, rebuilt from a state by writing only its changing cells.
class Judge {
public:
    explicit Judge(const Frame& frame) : frame_(frame), board_(frame.fixedBoard) {}

    bool Clears(const uint8_t* state) {
        for (size_t i = 0; i < frame_.slots.size(); ++i) board_.Cell(frame_.slots[i]) = frame_.kinds[state[i]];
        for (size_t t = 0; t < frame_.turnables.size(); ++t)
            board_.Cell(frame_.turnables[t].cell) = frame_.turnables[t].orbit[state[frame_.slots.size() + t]];
        Blend(board_, layer_, false);
        return IsComplete(board_, layer_);
    }

private:
    const Frame& frame_;
    TovRulesBoard board_;
    TovColorLayer layer_;
};

// The states seen: packed in one arena, found by an open-addressing table
// whose slots keep part of the hash, so a probe compares state bytes only
// when the hashes agree.
class StateSet {
public:
    explicit StateSet(size_t width) : width_(width) { table_.assign(1024, Slot{kEmpty, 0}); }

    size_t size() const { return count_; }
    const uint8_t* at(uint32_t index) const { return arena_.data() + static_cast<size_t>(index) * width_; }

    // The index of `state`, and whether it was new.
    std::pair<uint32_t, bool> insert(const uint8_t* state) {
        if ((count_ + 1) * 2 > table_.size()) Grow();
        const uint64_t h = Hash(state);
        const uint32_t tag = static_cast<uint32_t>(h >> 32);
        for (size_t i = h & (table_.size() - 1);; i = (i + 1) & (table_.size() - 1)) {
            Slot& slot = table_[i];
            if (slot.index == kEmpty) {
                const uint32_t index = static_cast<uint32_t>(count_++);
                arena_.insert(arena_.end(), state, state + width_);
                slot = {index, tag};
                return {index, true};
            }
            if (slot.tag == tag && Equal(at(slot.index), state)) return {slot.index, false};
        }
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        uint32_t index;
        uint32_t tag;
    };

    bool Equal(const uint8_t* a, const uint8_t* b) const {
        size_t i = 0;
        for (; i + 8 <= width_; i += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) return false;
        }
        for (; i < width_; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    uint64_t Hash(const uint8_t* s) const {
        uint64_t h = 0x9e3779b97f4a7c15ull ^ width_;
        size_t i = 0;
        for (; i + 8 <= width_; i += 8) {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            h = (h ^ word) * 0xbf58476d1ce4e5b9ull;
            h ^= h >> 31;
        }
        uint64_t tail = 0;
        for (size_t k = 0; i < width_; ++i, ++k) tail |= static_cast<uint64_t>(s[i]) << (8 * k);
        h = (h ^ tail) * 0x94d049bb133111ebull;
        h ^= h >> 29;
        h *= 0xbf58476d1ce4e5b9ull;
        return h ^ (h >> 32);
    }
    void Grow() {
        std::vector<Slot> old(table_.size() * 2, Slot{kEmpty, 0});
        old.swap(table_);
        for (const Slot& entry : old) {
            if (entry.index == kEmpty) continue;
            for (size_t i = Hash(at(entry.index)) & (table_.size() - 1);; i = (i + 1) & (table_.size() - 1))
                if (table_[i].index == kEmpty) {
                    table_[i] = entry;
                    break;
                }
        }
    }

    size_t width_;
    size_t count_ = 0;
    std::vector<uint8_t> arena_;
    std::vector<Slot> table_;
};

// A move in the frame: swap slots a and b, or turn turnable a.
struct FrameMove {
    bool swap;
    uint16_t a, b;
};

// Runs `work(begin, end, worker)` over [0, count) split among `threads` workers.
void Parallel(size_t count, int threads, const std::function<void(size_t, size_t, int)>& work) {
    const int n = static_cast<int>(std::min<size_t>(std::max(1, threads), std::max<size_t>(count / 64, 1)));
    if (n <= 1) {
        work(0, count, 0);
        return;
    }
    std::vector<std::thread> pool;
    for (int w = 0; w < n; ++w)
        pool.emplace_back([&, w] { work(count * w / n, count * (w + 1) / n, w); });
    for (auto& t : pool) t.join();
}

}  // namespace

TovSolverResult Solve(const TovRulesBoard& board, const TovSolverOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    TovSolverResult result;
    auto finish = [&](TovSolverResult::eVerdict verdict) {
        result.verdict = verdict;
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return result;
    };

    std::vector<uint8_t> start;
    const Frame frame = MakeFrame(board, start);
    const int threads = std::max(1, options.threads);
    std::vector<Judge> judges;
    for (int w = 0; w < threads; ++w) judges.emplace_back(frame);

    StateSet seen(frame.width);
    std::vector<uint32_t> parent;
    std::vector<FrameMove> via;
    seen.insert(start.data());
    parent.push_back(UINT32_MAX);
    via.push_back({false, 0, 0});
    result.states = 1;
    if (judges[0].Clears(start.data())) {
        result.optimal = true;
        return finish(TovSolverResult::eVerdict::Solvable);
    }
    if (!frame.searchable) return finish(TovSolverResult::eVerdict::Unknown);

    // Every move of the frame; swaps of equal kinds are skipped per state.
    std::vector<FrameMove> moves;
    for (size_t i = 0; i < frame.slots.size(); ++i)
        for (size_t j = i + 1; j < frame.slots.size(); ++j)
            moves.push_back({true, static_cast<uint16_t>(i), static_cast<uint16_t>(j)});
    for (size_t t = 0; t < frame.turnables.size(); ++t) moves.push_back({false, static_cast<uint16_t>(t), 0});

    const size_t width = frame.width;
    const size_t turnBase = frame.slots.size();
    std::vector<uint32_t> frontier{0};
    struct Candidate {
        uint32_t from;
        FrameMove move;
    };
    std::vector<std::vector<uint8_t>> madeStates(static_cast<size_t>(threads));
    std::vector<std::vector<Candidate>> made(static_cast<size_t>(threads));
    // The answer from the state that clears: the moves back to the start.
    auto solutionTo = [&](uint32_t cleared) {
        for (uint32_t s = cleared; parent[s] != UINT32_MAX; s = parent[s]) {
            const FrameMove& m = via[s];
            result.solution.push_back(m.swap ? TovMove::Swap(frame.slots[m.a], frame.slots[m.b])
                                             : TovMove::Turn(frame.turnables[m.a].cell));
        }
        std::reverse(result.solution.begin(), result.solution.end());
        // A swap is written with a block a tap can pick up first.
        std::vector<uint8_t> now = start;
        for (TovMove& move : result.solution) {
            if (!move.IsSwap()) continue;
            const auto slotOf = [&](TovPoint2D p) {
                return static_cast<size_t>(std::find(frame.slots.begin(), frame.slots.end(), p) - frame.slots.begin());
            };
            const size_t a = slotOf(move.A), b = slotOf(move.B);
            if (!frame.kindPickable[now[a]]) std::swap(move.A, move.B);
            std::swap(now[a], now[b]);
        }
        result.optimal = true;
    };
    // Levels are taken in chunks, so what a level makes stays small in memory;
    // chunks go in level order, so the first clear found is the first of its level.
    constexpr size_t chunk = 8192;  // the same for any thread count, so the counts are too
    while (!frontier.empty()) {
        std::vector<uint32_t> nextLevel;
        for (size_t from = 0; from < frontier.size(); from += chunk) {
            const size_t to = std::min(frontier.size(), from + chunk);
            // 1. Successors, made in parallel.
            for (auto& m : made) m.clear();
            for (auto& m : madeStates) m.clear();
            Parallel(to - from, threads, [&](size_t begin, size_t end, int w) {
                std::vector<uint8_t> next(width);
                auto& states = madeStates[static_cast<size_t>(w)];
                for (size_t f = from + begin; f < from + end; ++f) {
                    const uint8_t* s = seen.at(frontier[f]);
                    for (const FrameMove& move : moves) {
                        std::memcpy(next.data(), s, width);
                        if (move.swap) {
                            const uint8_t ka = s[move.a], kb = s[move.b];
                            if (ka == kb) continue;  // the same kind of block: no change
                            if (!frame.kindPickable[ka] && !frame.kindPickable[kb]) continue;  // two stones
                            std::swap(next[move.a], next[move.b]);
                        } else {
                            const uint8_t at = s[turnBase + move.a];
                            const uint8_t after = frame.turnables[move.a].next[at];
                            if (after == at) continue;  // turning changes nothing the rules see
                            next[turnBase + move.a] = after;
                        }
                        states.insert(states.end(), next.begin(), next.end());
                        made[static_cast<size_t>(w)].push_back({frontier[f], move});
                    }
                }
            });
            // 2. The new ones, in worker order (the answer does not depend on the thread count).
            std::vector<uint32_t> fresh;
            for (size_t w = 0; w < made.size(); ++w)
                for (size_t c = 0; c < made[w].size(); ++c) {
                    auto [index, isNew] = seen.insert(madeStates[w].data() + c * width);
                    if (!isNew) continue;
                    parent.push_back(made[w][c].from);
                    via.push_back(made[w][c].move);
                    fresh.push_back(index);
                }
            result.states = seen.size();
            // 3. Judged in parallel; the first that clears, in order, is the answer.
            std::vector<size_t> firstClear(static_cast<size_t>(threads), SIZE_MAX);
            Parallel(fresh.size(), threads, [&](size_t begin, size_t end, int w) {
                for (size_t i = begin; i < end; ++i)
                    if (judges[static_cast<size_t>(w)].Clears(seen.at(fresh[i]))) {
                        firstClear[static_cast<size_t>(w)] = i;
                        break;
                    }
            });
            const size_t found = *std::min_element(firstClear.begin(), firstClear.end());
            if (found != SIZE_MAX) {
                solutionTo(fresh[found]);
                return finish(TovSolverResult::eVerdict::Solvable);
            }
            if (seen.size() > options.maxStates) return finish(TovSolverResult::eVerdict::Unknown);
            nextLevel.insert(nextLevel.end(), fresh.begin(), fresh.end());
        }
        frontier = std::move(nextLevel);
    }
    return finish(TovSolverResult::eVerdict::Unsolvable);
}

}  // namespace rules
