#include "rules/TovSolver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "rules/TovClearJudge.h"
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

// A swap of two movable cells, by their slot numbers.
struct SlotSwap {
    uint16_t a, b;
};

// The turnable blocks' side of the search. A turn steps one block one place
// along its cycle of looks, and the places are numbered in the order the
// turns reach them, so the turns that take the blocks to places (p1, p2, ...)
// are p1 + p2 + ... whatever their order. Turn counts are kept per total:
// how many place vectors of the blocks from `i` on take `t` turns.
class TurnSpace {
public:
    explicit TurnSpace(const Frame& frame) {
        for (const auto& turnable : frame.turnables) lengths_.push_back(static_cast<int>(turnable.orbit.size()));
        const size_t n = lengths_.size();
        reach_.assign(n + 1, 0);
        for (size_t i = n; i-- > 0;) reach_[i] = reach_[i + 1] + lengths_[i] - 1;
        ways_.assign(n + 1, std::vector<uint64_t>(static_cast<size_t>(reach_[0]) + 1, 0));
        ways_[n][0] = 1;
        for (size_t i = n; i-- > 0;)
            for (int t = 0; t <= reach_[i]; ++t)
                for (int p = 0; p < lengths_[i] && p <= t; ++p)
                    ways_[i][static_cast<size_t>(t)] = SaturatingAdd(ways_[i][static_cast<size_t>(t)], ways_[i + 1][static_cast<size_t>(t - p)]);
    }

    size_t size() const { return lengths_.size(); }
    int Length(size_t i) const { return lengths_[i]; }
    // The most turns that still change something, from block `i` on.
    int Reach(size_t i = 0) const { return reach_[i]; }
    // How many place vectors take exactly `turns` turns.
    uint64_t Ways(int turns) const {
        return turns < 0 || turns > reach_[0] ? 0 : ways_[0][static_cast<size_t>(turns)];
    }

private:
    static uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
    std::vector<int> lengths_;
    std::vector<int> reach_;
    std::vector<std::vector<uint64_t>> ways_;
};

// One worker: a judge with the frame's looks compiled once, which tries the
// turn vectors of one arrangement of the movable blocks.
class Worker {
public:
    Worker(const Frame& frame, const TurnSpace& turns, const std::vector<TovClearJudge::Look>& kindLooks,
           const std::vector<std::vector<TovClearJudge::Look>>& orbitLooks)
        : turns_(turns), kindLooks_(kindLooks), orbitLooks_(orbitLooks), judge_(frame.fixedBoard) {
        for (TovPoint2D p : frame.slots) slotUnits_.push_back(judge_.UnitAt(p));
        for (const auto& turnable : frame.turnables) turnUnits_.push_back(judge_.UnitAt(turnable.cell));
        places_.assign(frame.turnables.size(), 0);
    }

    void Arrange(const uint8_t* kinds) {
        for (size_t i = 0; i < slotUnits_.size(); ++i) judge_.Place(slotUnits_[i], &kindLooks_[kinds[i]]);
    }

    // Tries, in order, every place vector that takes `turns` turns; true at
    // the first that clears (then `Places()` holds it and `tried` counts the
    // vectors judged before it). Stops unanswered past `budget` vectors.
    bool TryTurns(int turns, uint64_t budget, uint64_t& tried, bool& overBudget) {
        tried = 0;
        overBudget = false;
        return Try(0, turns, budget, tried, overBudget);
    }
    const std::vector<uint8_t>& Places() const { return places_; }

private:
    bool Try(size_t i, int left, uint64_t budget, uint64_t& tried, bool& overBudget) {
        if (i == places_.size()) {
            if (judge_.Clears()) return true;
            if (++tried > budget) overBudget = true;
            return false;
        }
        const int most = std::min(left, turns_.Length(i) - 1);
        for (int p = std::max(0, left - turns_.Reach(i + 1)); p <= most && !overBudget; ++p) {
            places_[i] = static_cast<uint8_t>(p);
            judge_.Place(turnUnits_[i], &orbitLooks_[i][static_cast<size_t>(p)]);
            if (Try(i + 1, left - p, budget, tried, overBudget)) return true;
        }
        return false;
    }

    const TurnSpace& turns_;
    const std::vector<TovClearJudge::Look>& kindLooks_;
    const std::vector<std::vector<TovClearJudge::Look>>& orbitLooks_;
    TovClearJudge judge_;
    std::vector<int> slotUnits_;
    std::vector<int> turnUnits_;
    std::vector<uint8_t> places_;
};

// Runs `work(worker)` on `threads` workers at once (on this thread alone for one).
void OnWorkers(int threads, const std::function<void(int)>& work) {
    if (threads <= 1) {
        work(0);
        return;
    }
    std::vector<std::thread> pool;
    for (int w = 1; w < threads; ++w) pool.emplace_back(work, w);
    work(0);
    for (auto& t : pool) t.join();
}

}  // namespace

// The search. Swaps and turns never touch the same block and no move's
// permission depends on another block's place, so any two moves commute, and
// a board's distance from the start is the swaps its arrangement of movable
// blocks needs plus the turns its turn vector needs: the moves can always be
// played swaps first. So the search does not walk the whole product of
// arrangements and turn vectors with a table of every state; it walks the
// arrangements breadth-first (a small table of those), and for each total
// n = 0, 1, 2, ... judges every arrangement s swaps away with every turn
// vector of n - s turns. The first total with a clear is the optimum, proven
// by every smaller total having been judged in full. Nothing but the
// arrangements is stored, and each judged board is a state seen.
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
    const TurnSpace turns(frame);
    const size_t slotCount = frame.slots.size();
    const size_t arrangementWidth = std::max<size_t>(1, slotCount);

    // The looks, compiled once and shared by every worker.
    const TovClearJudge compiler(frame.fixedBoard);
    std::vector<TovClearJudge::Look> kindLooks;
    for (const TovUnitInfo& kind : frame.kinds) kindLooks.push_back(compiler.Compile(kind));
    std::vector<std::vector<TovClearJudge::Look>> orbitLooks;
    for (const auto& turnable : frame.turnables) {
        orbitLooks.emplace_back();
        for (const TovUnitInfo& look : turnable.orbit) orbitLooks.back().push_back(compiler.Compile(look));
    }
    const int threads = std::max(1, options.threads);
    std::vector<std::unique_ptr<Worker>> workers;
    for (int w = 0; w < threads; ++w) workers.push_back(std::make_unique<Worker>(frame, turns, kindLooks, orbitLooks));

    // The arrangements met so far, by level (swaps from the start).
    StateSet arrangements(arrangementWidth);
    std::vector<uint32_t> parent{UINT32_MAX};
    std::vector<SlotSwap> via{{0, 0}};
    std::vector<uint8_t> startArrangement(start.begin(), start.begin() + static_cast<std::ptrdiff_t>(slotCount));
    startArrangement.resize(arrangementWidth, 0);
    arrangements.insert(startArrangement.data());
    std::vector<std::vector<uint32_t>> levels{{0}};
    bool allArranged = false;
    std::vector<SlotSwap> swaps;
    for (size_t i = 0; i < slotCount; ++i)
        for (size_t j = i + 1; j < slotCount; ++j) swaps.push_back({static_cast<uint16_t>(i), static_cast<uint16_t>(j)});

    // The arrangements one swap further than the last level; false when the
    // table would outgrow the state limit.
    auto arrangeNextLevel = [&]() -> bool {
        std::vector<uint32_t> next;
        std::vector<uint8_t> made(arrangementWidth);
        for (uint32_t from : levels.back()) {
            for (const SlotSwap& swap : swaps) {
                const uint8_t* s = arrangements.at(from);
                const uint8_t ka = s[swap.a], kb = s[swap.b];
                if (ka == kb) continue;  // the same kind of block: no change
                if (!frame.kindPickable[ka] && !frame.kindPickable[kb]) continue;  // two stones
                std::memcpy(made.data(), s, arrangementWidth);
                std::swap(made[swap.a], made[swap.b]);
                const auto [index, isNew] = arrangements.insert(made.data());
                if (!isNew) continue;
                parent.push_back(from);
                via.push_back(swap);
                next.push_back(index);
            }
            if (arrangements.size() > options.maxStates) return false;
        }
        if (next.empty())
            allArranged = true;
        else
            levels.push_back(std::move(next));
        return true;
    };

    // The answer from a clearing arrangement and turn vector: swaps back to the start, then the turns.
    auto answer = [&](uint32_t arrangement, const std::vector<uint8_t>& places) {
        for (uint32_t a = arrangement; parent[a] != UINT32_MAX; a = parent[a])
            result.solution.push_back(TovMove::Swap(frame.slots[via[a].a], frame.slots[via[a].b]));
        std::reverse(result.solution.begin(), result.solution.end());
        // A swap is written with a block a tap can pick up first.
        std::vector<uint8_t> now = startArrangement;
        for (TovMove& move : result.solution) {
            const auto slotOf = [&](TovPoint2D p) {
                return static_cast<size_t>(std::find(frame.slots.begin(), frame.slots.end(), p) - frame.slots.begin());
            };
            const size_t a = slotOf(move.A), b = slotOf(move.B);
            if (!frame.kindPickable[now[a]]) std::swap(move.A, move.B);
            std::swap(now[a], now[b]);
        }
        for (size_t t = 0; t < places.size(); ++t)
            for (int k = 0; k < places[t]; ++k) result.solution.push_back(TovMove::Turn(frame.turnables[t].cell));
        result.optimal = true;
    };

    result.states = 1;
    workers[0]->Arrange(startArrangement.data());
    uint64_t ignored = 0;
    bool overBudget = false;
    if (workers[0]->TryTurns(0, 0, ignored, overBudget)) {
        result.optimal = true;
        return finish(TovSolverResult::eVerdict::Solvable);
    }
    if (!frame.searchable) return finish(TovSolverResult::eVerdict::Unknown);

    // Judges arrangements [from, to) of level `s` with every turn vector of
    // `t` turns, on all workers; the first clear in order wins, so the answer
    // does not depend on the number of workers.
    struct Clear {
        size_t position = SIZE_MAX;
        uint64_t tried = 0;
        std::vector<uint8_t> places;
    };
    auto judgeSlice = [&](const std::vector<uint32_t>& level, size_t from, size_t to, int t, bool& over) {
        Clear best;
        std::mutex mutex;
        std::atomic<size_t> nextPosition{from};
        std::atomic<size_t> bestPosition{SIZE_MAX};
        std::atomic<bool> anyOver{false};
        const uint64_t budget = options.maxStates;
        const size_t ways = static_cast<size_t>(std::min<uint64_t>(turns.Ways(t), SIZE_MAX / 2));
        const size_t work = (to - from) * std::max<size_t>(ways, 1);
        const int useThreads = work < 4096 ? 1 : std::min<int>(threads, static_cast<int>(std::max<size_t>(1, to - from)));
        OnWorkers(useThreads, [&](int w) {
            Worker& worker = *workers[static_cast<size_t>(w)];
            for (size_t pos = nextPosition++; pos < to && pos < bestPosition.load(); pos = nextPosition++) {
                worker.Arrange(arrangements.at(level[pos]));
                uint64_t tried = 0;
                bool overHere = false;
                if (worker.TryTurns(t, budget, tried, overHere)) {
                    const std::lock_guard lock(mutex);
                    if (pos < best.position) best = {pos, tried, worker.Places()};
                    size_t seen = bestPosition.load();
                    while (pos < seen && !bestPosition.compare_exchange_weak(seen, pos)) {
                    }
                } else if (overHere) {
                    anyOver = true;
                }
            }
        });
        over = anyOver && best.position == SIZE_MAX;
        return best;
    };

    for (int total = 1;; ++total) {
        if (!allArranged && static_cast<int>(levels.size()) == total && !arrangeNextLevel())
            return finish(TovSolverResult::eVerdict::Unknown);
        const int deepest = static_cast<int>(levels.size()) - 1;
        if (allArranged && total > deepest + turns.Reach()) return finish(TovSolverResult::eVerdict::Unsolvable);
        for (int s = std::max(0, total - turns.Reach()); s <= std::min(total, deepest); ++s) {
            const int t = total - s;
            const std::vector<uint32_t>& level = levels[static_cast<size_t>(s)];
            const uint64_t ways = turns.Ways(t);
            // Slices of about the same work, so the state limit is looked at often.
            const size_t slice = static_cast<size_t>(std::max<uint64_t>(1, 65536 / std::max<uint64_t>(1, ways)));
            for (size_t from = 0; from < level.size(); from += slice) {
                if (result.states > options.maxStates) return finish(TovSolverResult::eVerdict::Unknown);
                const size_t to = std::min(level.size(), from + slice);
                bool over = false;
                const Clear clear = judgeSlice(level, from, to, t, over);
                if (clear.position != SIZE_MAX) {
                    result.states += (clear.position - from) * ways + clear.tried + 1;
                    answer(level[clear.position], clear.places);
                    return finish(TovSolverResult::eVerdict::Solvable);
                }
                if (over) return finish(TovSolverResult::eVerdict::Unknown);
                const uint64_t judged = static_cast<uint64_t>(to - from) * ways;
                result.states = judged > UINT64_MAX - result.states ? UINT64_MAX : result.states + judged;
            }
        }
    }
}

}  // namespace rules
