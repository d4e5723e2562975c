#include "rules/TovSolver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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
// are p1 + p2 + ... whatever their order. The blocks are tried in an order of
// their own (see Worker); counts are kept per total: how many place vectors
// of the blocks from the i-th tried on take `t` turns.
class TurnSpace {
public:
    explicit TurnSpace(std::vector<int> lengths) : lengths_(std::move(lengths)) {
        const size_t n = lengths_.size();
        reach_.assign(n + 1, 0);
        for (size_t i = n; i-- > 0;) reach_[i] = reach_[i + 1] + lengths_[i] - 1;
        ways_.assign(n + 1, std::vector<uint64_t>(static_cast<size_t>(reach_[0]) + 1, 0));
        ways_[n][0] = 1;
        for (size_t i = n; i-- > 0;)
            for (int t = 0; t <= reach_[i]; ++t)
                for (int p = 0; p < lengths_[i] && p <= t; ++p)
                    ways_[i][static_cast<size_t>(t)] =
                        SaturatingAdd(ways_[i][static_cast<size_t>(t)], ways_[i + 1][static_cast<size_t>(t - p)]);
    }

    size_t size() const { return lengths_.size(); }
    int Length(size_t i) const { return lengths_[i]; }
    // The most turns that still change something, from the i-th tried on.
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

using Look = TovClearJudge::Look;

// Whether two looks mark their cells alike (so only their emissions differ).
bool SameMarks(const Look& a, const Look& b) {
    if (a.mark != b.mark) return false;
    if (a.mark == static_cast<uint8_t>(eCellMark::Mirror)) return a.reflect == b.reflect;
    if (a.mark == static_cast<uint8_t>(eCellMark::GrowBlock)) return a.stage == b.stage && a.vertical == b.vertical;
    return true;
}

// The order the turnable blocks are tried in: first those whose turns change
// marks (mirrors, sprouts), then those whose turns change only what they
// emit; `markers` is how many of the first kind there are.
std::vector<size_t> TryOrder(const std::vector<std::vector<Look>>& orbitLooks, size_t& markers) {
    std::vector<size_t> order;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t t = 0; t < orbitLooks.size(); ++t) {
            const auto& orbit = orbitLooks[t];
            const bool marks = std::any_of(orbit.begin(), orbit.end(), [&](const Look& l) { return !SameMarks(l, orbit[0]); });
            if (marks == (pass == 0)) order.push_back(t);
        }
    markers = 0;
    for (size_t t : order) {
        const auto& orbit = orbitLooks[t];
        markers += std::any_of(orbit.begin(), orbit.end(), [&](const Look& l) { return !SameMarks(l, orbit[0]); });
    }
    return order;
}

// One worker: a judge with the frame's looks compiled once, which tries the
// turn vectors of one arrangement of the movable blocks.
//
// The blocks that change marks are placed first; once they are, the marks
// are made once and only emissions change below. There a whole subtree is
// cut when a target that none of the blocks still to be placed can paint
// (in any place the turns left allow) is unsatisfied by everything else:
// its colour is final, so no board of the subtree clears. This never cuts a
// clearing board, so the optimum stays proven.
class Worker {
public:
    Worker(const Frame& frame, const TurnSpace& turns, const std::vector<size_t>& order, size_t markers,
           const std::vector<Look>& kindLooks, const std::vector<std::vector<Look>>& orbitLooks)
        : turns_(turns), order_(order), markers_(markers), kindLooks_(kindLooks), orbitLooks_(orbitLooks),
          judge_(frame.fixedBoard) {
        for (TovPoint2D p : frame.slots) slotUnits_.push_back(judge_.UnitAt(p));
        for (size_t t : order_) triedUnits_.push_back(judge_.UnitAt(frame.turnables[t].cell));
        places_.assign(frame.turnables.size(), 0);
        auto inTable = [](const Look& look) { return !look.exotic; };
        cut_ = judge_.InTable() && std::all_of(kindLooks.begin(), kindLooks.end(), inTable) &&
               std::all_of(orbitLooks.begin(), orbitLooks.end(),
                           [&](const std::vector<Look>& orbit) { return std::all_of(orbit.begin(), orbit.end(), inTable); });
        // The units left out when the blocks from the i-th tried on are not yet placed.
        std::vector<bool> skipped(frame.fixedBoard.Cells().size(), false);
        skippedFrom_.assign(order_.size() + 1, skipped);
        for (size_t i = order_.size(); i-- > markers_;) {
            skipped[static_cast<size_t>(triedUnits_[i])] = true;
            skippedFrom_[i] = skipped;
        }
        words_ = judge_.NoTiles().size();
        touchedUpTo_.resize(order_.size());
        for (size_t e = markers_; e < order_.size(); ++e)
            touchedUpTo_[e].assign(static_cast<size_t>(turns_.Length(e)) * words_, 0);
        reachable_.assign(words_ * (order_.size() + 1), 0);
        markStride_.assign(markers_, 1);
        for (size_t i = markers_; i-- > 0;) {
            markStride_[i] = markVectors_;
            markVectors_ = markVectors_ > 64 ? markVectors_ : markVectors_ * static_cast<uint64_t>(turns_.Length(i));
        }
    }

    void Arrange(const uint8_t* kinds) {
        for (size_t i = 0; i < slotUnits_.size(); ++i) judge_.Place(slotUnits_[i], &kindLooks_[kinds[i]]);
    }

    // Tries, in order, the place vectors that take `turns` turns; true at the
    // first that clears (then `Places()` holds it). `judged` counts the boards
    // judged, the clearing one too; past `budget` the worker stops unanswered.
    bool TryTurns(int turns, uint64_t alive, uint64_t budget, uint64_t& judged, bool& overBudget) {
        judged_ = 0;
        budget_ = budget;
        over_ = false;
        alive_ = alive;
        const bool found = Try(0, turns);
        judged = judged_;
        overBudget = over_;
        return found;
    }
    // Places on each turnable block's cycle, in the frame's order.
    const std::vector<uint8_t>& Places() const { return places_; }

    // Which places of the mark-changing blocks can still lead to a clear on
    // the arrangement, whatever the turns: bit m for the m-th vector of
    // their places (all bits when there are more than 64, or no cutting).
    // A vector is dead when a target no emitting block can ever paint is
    // unsatisfied by the rest. `judged` counts the boards judged in part.
    uint64_t AliveMarks(uint64_t& judged) {
        judged = 0;
        // With no turnable block this would only judge the board a second time.
        if (!cut_ || markVectors_ > 64 || order_.empty()) return ~uint64_t{0};
        uint64_t alive = 0;
        std::vector<uint64_t> everywhere(words_);
        for (uint64_t m = 0; m < markVectors_; ++m) {
            for (size_t i = 0; i < markers_; ++i)
                Put(i, static_cast<int>(m / markStride_[i] % static_cast<uint64_t>(turns_.Length(i))));
            judge_.MarkAll();
            Touches();
            std::fill(everywhere.begin(), everywhere.end(), 0);
            for (size_t e = markers_; e < order_.size(); ++e) {
                const uint64_t* all = &touchedUpTo_[e][static_cast<size_t>(turns_.Length(e) - 1) * words_];
                for (size_t w = 0; w < words_; ++w) everywhere[w] |= all[w];
            }
            ++judged;
            if (judge_.SatisfiedAwayFrom(skippedFrom_[markers_], everywhere.data())) alive |= uint64_t{1} << m;
        }
        return alive;
    }

private:
    void Put(size_t i, int place) {
        places_[order_[i]] = static_cast<uint8_t>(place);
        judge_.Place(triedUnits_[i], &orbitLooks_[order_[i]][static_cast<size_t>(place)]);
    }

    bool Judge(bool marksMade) {
        ++judged_;
        if (marksMade ? judge_.EmitAndCheck() : judge_.Clears()) return true;
        if (judged_ > budget_) over_ = true;
        return false;
    }

    bool Try(size_t i, int left) {
        if (cut_ && i == markers_) {
            if (markVectors_ <= 64) {
                uint64_t m = 0;
                for (size_t k = 0; k < markers_; ++k) m += places_[order_[k]] * markStride_[k];
                if (!(alive_ >> m & 1)) return false;  // dead whatever the emitters do
            }
            judge_.MarkAll();
            Touches();
            return TryEmitters(i, left);
        }
        if (i == order_.size()) return Judge(false);
        const int most = std::min(left, turns_.Length(i) - 1);
        for (int p = std::max(0, left - turns_.Reach(i + 1)); p <= most && !over_; ++p) {
            Put(i, p);
            if (Try(i + 1, left - p)) return true;
        }
        return false;
    }

    bool TryEmitters(size_t i, int left) {
        if (i == order_.size()) return Judge(true);
        uint64_t* reachable = &reachable_[i * words_];
        std::fill(reachable, reachable + words_, 0);
        for (size_t e = i; e < order_.size(); ++e) {
            const uint64_t* upTo = &touchedUpTo_[e][static_cast<size_t>(std::min(left, turns_.Length(e) - 1)) * words_];
            for (size_t w = 0; w < words_; ++w) reachable[w] |= upTo[w];
        }
        ++judged_;  // a board judged in part
        if (!judge_.SatisfiedAwayFrom(skippedFrom_[i], reachable)) return false;
        const int most = std::min(left, turns_.Length(i) - 1);
        for (int p = std::max(0, left - turns_.Reach(i + 1)); p <= most && !over_; ++p) {
            Put(i, p);
            if (TryEmitters(i + 1, left - p)) return true;
        }
        return false;
    }

    // Every tile each emitting block might paint, at its first p places, on the marks made.
    void Touches() {
        for (size_t e = markers_; e < order_.size(); ++e) {
            uint64_t* upTo = touchedUpTo_[e].data();
            std::fill(upTo, upTo + touchedUpTo_[e].size(), 0);
            for (size_t p = 0; p < static_cast<size_t>(turns_.Length(e)); ++p) {
                uint64_t* here = upTo + p * words_;
                if (p > 0) std::copy(here - words_, here, here);
                judge_.AddTouched(triedUnits_[e], orbitLooks_[order_[e]][p], here);
            }
        }
    }

    const TurnSpace& turns_;
    const std::vector<size_t>& order_;
    size_t markers_;
    const std::vector<Look>& kindLooks_;
    const std::vector<std::vector<Look>>& orbitLooks_;
    TovClearJudge judge_;
    std::vector<int> slotUnits_;
    std::vector<int> triedUnits_;  // the unit of each turnable block, in the order tried
    std::vector<uint8_t> places_;
    bool cut_ = false;
    std::vector<std::vector<bool>> skippedFrom_;
    size_t words_ = 0;                               // words of a tile set
    std::vector<std::vector<uint64_t>> touchedUpTo_;  // per emitter: a tile set per place
    std::vector<uint64_t> reachable_;                // per depth: what the blocks left might paint
    std::vector<uint64_t> markStride_;  // place vectors of the mark-changing blocks, numbered mixed-radix
    uint64_t markVectors_ = 1;         // how many there are (counting stops past 64)
    uint64_t alive_ = ~uint64_t{0};
    uint64_t judged_ = 0, budget_ = 0;
    bool over_ = false;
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
    size_t markers = 0;
    const std::vector<size_t> order = TryOrder(orbitLooks, markers);
    std::vector<int> lengths;
    for (size_t t : order) lengths.push_back(static_cast<int>(frame.turnables[t].orbit.size()));
    const TurnSpace turns(std::move(lengths));
    const int threads = std::max(1, options.threads);
    std::vector<std::unique_ptr<Worker>> workers;
    for (int w = 0; w < threads; ++w)
        workers.push_back(std::make_unique<Worker>(frame, turns, order, markers, kindLooks, orbitLooks));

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

    // Adds to `made` the new arrangements one swap from parents [at, at + count)
    // of `parents`, and moves `at` on; false when the table would outgrow the state limit.
    auto arrangeFrom = [&](const std::vector<uint32_t>& parents, size_t& at, size_t count, std::vector<uint32_t>& made) {
        std::vector<uint8_t> next(arrangementWidth);
        for (const size_t end = std::min(parents.size(), at + count); at < end; ++at) {
            const uint32_t from = parents[at];
            for (const SlotSwap& swap : swaps) {
                const uint8_t* s = arrangements.at(from);
                const uint8_t ka = s[swap.a], kb = s[swap.b];
                if (ka == kb) continue;  // the same kind of block: no change
                if (!frame.kindPickable[ka] && !frame.kindPickable[kb]) continue;  // two stones
                std::memcpy(next.data(), s, arrangementWidth);
                std::swap(next[swap.a], next[swap.b]);
                const auto [index, isNew] = arrangements.insert(next.data());
                if (!isNew) continue;
                parent.push_back(from);
                via.push_back(swap);
                made.push_back(index);
            }
            if (arrangements.size() > options.maxStates) return false;
        }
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
    if (workers[0]->TryTurns(0, ~uint64_t{0}, 0, ignored, overBudget)) {
        result.optimal = true;
        return finish(TovSolverResult::eVerdict::Solvable);
    }
    if (!frame.searchable) return finish(TovSolverResult::eVerdict::Unknown);

    // The arrangements of each level that can still clear, with the live
    // places of their mark-changing blocks; found once per arrangement, on all workers.
    std::vector<std::vector<uint32_t>> live;
    std::vector<std::vector<uint64_t>> liveMarks;
    auto sortOut = [&](const std::vector<uint32_t>& level, std::vector<uint32_t>& liveOut, std::vector<uint64_t>& marksOut) {
        std::vector<uint64_t> marks(level.size()), judged(level.size());
        std::atomic<size_t> next{0};
        OnWorkers(level.size() < 256 ? 1 : threads, [&](int w) {
            Worker& worker = *workers[static_cast<size_t>(w)];
            for (size_t i = next++; i < level.size(); i = next++) {
                worker.Arrange(arrangements.at(level[i]));
                marks[i] = worker.AliveMarks(judged[i]);
            }
        });
        for (size_t i = 0; i < level.size(); ++i) {
            result.states += judged[i];
            if (marks[i] == 0) continue;
            liveOut.push_back(level[i]);
            marksOut.push_back(marks[i]);
        }
    };
    // The start is judged already: it is searched with every place.
    live.push_back({0});
    liveMarks.push_back({~uint64_t{0}});

    // Judges arrangements [from, to) of level `s` with every turn vector of
    // `t` turns, on all workers; the first clear in order wins, so the answer
    // does not depend on the number of workers.
    struct Clear {
        size_t position = SIZE_MAX;
        std::vector<uint8_t> places;
        uint64_t judged = 0;  // boards judged in the slice, up to the clear when there is one
        bool over = false;    // a worker ran past the state limit with no clear found
    };
    std::vector<uint64_t> judgedAt;
    auto judgeSlice = [&](const std::vector<uint32_t>& level, const std::vector<uint64_t>& marks, size_t from,
                          size_t to, int t) {
        Clear best;
        std::mutex mutex;
        std::atomic<size_t> nextPosition{from};
        std::atomic<size_t> bestPosition{SIZE_MAX};
        std::atomic<bool> anyOver{false};
        judgedAt.assign(to - from, 0);
        const uint64_t work = static_cast<uint64_t>(to - from) * std::max<uint64_t>(turns.Ways(t), 1);
        const int useThreads = work < 4096 ? 1 : std::min<int>(threads, static_cast<int>(to - from));
        OnWorkers(useThreads, [&](int w) {
            Worker& worker = *workers[static_cast<size_t>(w)];
            for (size_t pos = nextPosition++; pos < to && pos < bestPosition.load(); pos = nextPosition++) {
                worker.Arrange(arrangements.at(level[pos]));
                bool overHere = false;
                if (worker.TryTurns(t, marks[pos], options.maxStates, judgedAt[pos - from], overHere)) {
                    const std::lock_guard lock(mutex);
                    if (pos < best.position) best = {pos, worker.Places(), 0, false};
                    size_t seen = bestPosition.load();
                    while (pos < seen && !bestPosition.compare_exchange_weak(seen, pos)) {
                    }
                } else if (overHere) {
                    anyOver = true;
                }
            }
        });
        // Counted in order up to the clear, so the count does not depend on the workers either.
        const size_t last = best.position == SIZE_MAX ? to : best.position + 1;
        for (size_t pos = from; pos < last; ++pos) best.judged += judgedAt[pos - from];
        best.over = anyOver && best.position == SIZE_MAX;
        return best;
    };
    auto addStates = [&](uint64_t judged) {
        result.states = judged > UINT64_MAX - result.states ? UINT64_MAX : result.states + judged;
    };

    // Judges live arrangements [begin, end) of a level with every turn vector of
    // `t` turns, in slices of about the same work, so the state limit is looked
    // at often. Returns the verdict when the search is over.
    using Verdict = TovSolverResult::eVerdict;
    auto judgeRange = [&](const std::vector<uint32_t>& level, const std::vector<uint64_t>& marks, size_t begin,
                          size_t end, int t) -> std::optional<Verdict> {
        const size_t slice = static_cast<size_t>(std::max<uint64_t>(1, 65536 / std::max<uint64_t>(1, turns.Ways(t))));
        for (size_t from = begin; from < end; from += slice) {
            if (result.states > options.maxStates) return Verdict::Unknown;
            const size_t to = std::min(end, from + slice);
            const Clear clear = judgeSlice(level, marks, from, to, t);
            addStates(clear.judged);
            if (clear.position != SIZE_MAX) {
                answer(level[clear.position], clear.places);
                return Verdict::Solvable;
            }
            if (clear.over) return Verdict::Unknown;
        }
        return std::nullopt;
    };

    for (int total = 1;; ++total) {
        const int deepest = static_cast<int>(levels.size()) - 1;
        if (allArranged && total > deepest + turns.Reach()) return finish(Verdict::Unsolvable);
        // The levels made so far, each with the turns left of the total.
        for (int s = std::max(0, total - turns.Reach()); s <= std::min(total, deepest); ++s)
            if (auto verdict = judgeRange(live[static_cast<size_t>(s)], liveMarks[static_cast<size_t>(s)], 0,
                                          live[static_cast<size_t>(s)].size(), total - s))
                return finish(*verdict);
        if (allArranged) continue;
        // The next level, made a few parents at a time and judged as it comes
        // (with no turns), so a clear early in it is found before the rest is made.
        std::vector<uint32_t> level, liveLevel;
        std::vector<uint64_t> liveMarksLevel;
        const std::vector<uint32_t>& parents = levels.back();
        for (size_t at = 0; at < parents.size();) {
            std::vector<uint32_t> made;
            if (!arrangeFrom(parents, at, 1024, made)) return finish(Verdict::Unknown);
            level.insert(level.end(), made.begin(), made.end());
            const size_t firstNew = liveLevel.size();
            sortOut(made, liveLevel, liveMarksLevel);
            if (auto verdict = judgeRange(liveLevel, liveMarksLevel, firstNew, liveLevel.size(), 0)) return finish(*verdict);
        }
        if (level.empty()) {
            allArranged = true;
            continue;
        }
        levels.push_back(std::move(level));
        live.push_back(std::move(liveLevel));
        liveMarks.push_back(std::move(liveMarksLevel));
    }
}

}  // namespace rules
