// generate --out DIR --first N --count K [--seed S] [--tier T] [--symmetric]: new stages
// for the pack, each proven by the solver. A stage is built backwards from a
// solved board: sources, mirrors and movable blocks are laid out at random
// in the middle of the board, targets are put on cells that colour reaches
// and want the colour they get there, and a random walk of moves scrambles
// the solved board. The solver then finds its optimum; a stage is kept when
// the optimum lies in the tier's range, it is not solved as laid out, its
// units are few for its depth, its solution moves three blocks or more
// and no earlier stage is the same board.
// With --symmetric the layout is its own mirror image down the middle of the
// board (units in pairs, left and right swapped), before the scramble.
// Writes DIR/Stage_N.json (its camera showing the whole board) and Stage_N.moves
// (an optimal solution), and prints one line per stage:
//   Stage_N: tier T, units U, moves M, states S, seconds X
//
// Tiers: 1 swaps and one turnable with one more kind of unit, taken in turn
// from stage to stage (a mirror, a colour changer, a multi-colour source, a
// sprout, a movable spread or a second colour to mix; 2 to 5 moves), 2 mixing
// and mirrors (4 to 7), 3 colour changers, sprouts and rays to turn as well
// (7 to 9), 4 everything, 10 moves or more.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Math.h"
#include "rules/Rules.h"
#include "rules/TovSolver.h"
#include "tools/bloomlight_stage/Command.h"
#include "tools/bloomlight_stage/StageJson.h"

namespace stagetool {
namespace {

namespace fs = std::filesystem;
using C = eUnitColor;
using D = eUnitDirection;
using K = eUnitType;

struct Tier {
    int minMoves, maxMoves;
    int sources, mirrors, movableStones, movableSources, targets, turnSources;
    bool colourChangers, sprouts, rays;
    int scramble;  // random moves from the solved board
    bool featured;  // one more kind of unit per stage, in turn
};

// The kinds a featured stage adds, one per stage in turn.
enum class eFeature { Mirror, ColourChanger, MultiColour, Sprout, MovableSpread, SecondColour, Count };

const Tier kTiers[] = {
    {2, 5, 2, 0, 2, 0, 2, 1, false, false, false, 6, true},
    {4, 7, 2, 2, 2, 1, 3, 1, false, false, true, 8, false},
    {7, 9, 2, 2, 2, 1, 3, 2, true, true, true, 12, false},
    {10, 16, 3, 3, 3, 1, 4, 3, true, true, true, 22, false},
};

class Builder {
public:
    Builder(unsigned seed, const Tier& tier, eFeature feature, bool symmetric)
        : random_(seed), tier_(tier), feature_(feature), symmetric_(symmetric) {}

    TovRulesBoard Solved() {
        board_ = TovRulesBoard(10, 10);
        // A symmetric layout places its units in pairs, so about half as many calls.
        const auto count = [this](int n) { return symmetric_ ? (n + 1) / 2 : n; };
        for (int i = 0; i < count(tier_.sources); ++i) Place(FixedSource(false));
        for (int i = 0; i < count(tier_.turnSources); ++i) Place(FixedSource(true));
        if (tier_.featured) Place(Featured());
        for (int i = 0; i < count(tier_.mirrors); ++i) {
            TovUnitInfo mirror = Unit(K::Reflector, C::None, Pick(0, 1) ? D::Left : D::Right);
            mirror.IsRotatable = Pick(0, 2) > 0;
            Place(mirror);
        }
        for (int i = 0; i < count(tier_.movableStones); ++i) {
            TovUnitInfo stone = Unit(K::Disabled, C::None, D::None);
            stone.IsMovable = true;
            Place(stone);
        }
        for (int i = 0; i < count(tier_.movableSources); ++i) {
            TovUnitInfo spread = Unit(K::ColorSpread, Colour(), D::None);
            spread.IsMovable = true;
            Place(spread);
        }
        // Targets where colour arrives, wanting what arrives (a target stops rays, so look again after).
        std::vector<TovPoint2D> painted;
        const TovColorLayer before = rules::Blend(board_, false);
        for (int y = 1; y < 9; ++y)
            for (int x = 1; x < 9; ++x)
                if (board_.IsEmpty({x, y}) && before.GetColor({x, y}) != C::None &&
                    before.GetColor({x, y}) != C::Transparent)
                    painted.push_back({x, y});
        std::shuffle(painted.begin(), painted.end(), random_);
        std::vector<TovPoint2D> targets;
        for (size_t i = 0; i < painted.size() && static_cast<int>(targets.size()) < tier_.targets; ++i) {
            TovUnitInfo target = Unit(K::Colorable, C::Red, D::None);
            target.IsMovable = Pick(0, 3) > 0;
            if (symmetric_) {
                // A pair on both sides, where colour arrives on both.
                const TovPoint2D other = MirrorCell(painted[i]);
                if (painted[i].x >= other.x || !board_.IsEmpty(other) ||
                    std::find(painted.begin(), painted.end(), other) == painted.end())
                    continue;
                board_.Set(other, target);
                targets.push_back(other);
            }
            board_.Set(painted[i], target);
            targets.push_back(painted[i]);
        }
        const TovColorLayer after = rules::Blend(board_, false);
        for (TovPoint2D t : targets) {
            const C got = after.GetColor(t);
            if (got == C::None) board_.Set(t, TovUnitInfo{});
            else board_.Cell(t).UnitColor = got;
        }
        return board_;
    }

    // A random walk of moves from the solved board.
    TovRulesBoard Scrambled(TovRulesBoard board) {
        for (int i = 0; i < tier_.scramble; ++i) {
            const std::vector<TovMove> moves = rules::LegalMoves(board);
            if (moves.empty()) break;
            rules::ApplyMove(board, moves[static_cast<size_t>(Pick(0, static_cast<int>(moves.size()) - 1))]);
        }
        return board;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    C Colour() {
        static const C kColours[] = {C::Red, C::Yellow, C::Blue, C::Green, C::Purple};
        return kColours[Pick(0, 4)];
    }
    static TovUnitInfo Unit(K kind, C colour, D direction) {
        TovUnitInfo info;
        info.UnitType = kind;
        info.UnitColor = colour;
        info.UnitDirection = direction;
        return info;
    }
    static D Side(int k) { return static_cast<D>(1 + (k & 3)); }

    TovUnitInfo FixedSource(bool turnable) {
        std::vector<K> kinds{K::ColorSpread, K::ColorRay};
        if (tier_.colourChangers && turnable) kinds.push_back(K::ColorChange);
        if (tier_.sprouts && turnable) kinds.push_back(K::GrowSpread);
        if (tier_.rays) kinds.push_back(K::MultipleColorSpread);
        K kind = kinds[static_cast<size_t>(Pick(0, static_cast<int>(kinds.size()) - 1))];
        if (turnable && kind == K::ColorSpread) kind = K::ColorRay;  // turning a spread would change nothing
        TovUnitInfo info = Unit(kind, Colour(), D::None);
        info.IsRotatable = turnable;
        if (kind == K::ColorChange) {
            static const C kCycle[] = {C::Red, C::Green, C::Blue, C::Yellow};
            info.UnitColor = kCycle[Pick(0, 3)];
            info.IsRotatable = true;
        } else if (kind == K::ColorRay) {
            info.RayDirs[0] = Side(Pick(0, 3));
            if (Pick(0, 2) == 0) info.RayDirs[1] = Side(static_cast<int>(info.RayDirs[0]) + 1);
        } else if (kind == K::MultipleColorSpread) {
            info.RayDirs = {Side(0), Side(2), D::None, D::None};
            info.MultipleColors = {Colour(), Colour(), C::None, C::None};
        } else if (kind == K::GrowSpread) {
            info.UnitDirection = Side(Pick(0, 1));  // stage 1 or 2
            if (Pick(0, 1)) info.RayDirs[0] = D::Top;
        }
        return info;
    }

    TovUnitInfo Featured() {
        switch (feature_) {
            case eFeature::Mirror: {
                TovUnitInfo mirror = Unit(K::Reflector, C::None, Pick(0, 1) ? D::Left : D::Right);
                mirror.IsRotatable = true;
                return mirror;
            }
            case eFeature::ColourChanger: {
                static const C kCycle[] = {C::Red, C::Green, C::Blue, C::Yellow};
                TovUnitInfo changer = Unit(K::ColorChange, kCycle[Pick(0, 3)], D::None);
                changer.IsRotatable = true;
                return changer;
            }
            case eFeature::MultiColour: {
                TovUnitInfo multi = Unit(K::MultipleColorSpread, Colour(), D::None);
                multi.RayDirs = {Side(Pick(0, 3)), D::None, D::None, D::None};
                multi.RayDirs[1] = Side(static_cast<int>(multi.RayDirs[0]) + 1);
                multi.MultipleColors = {Colour(), Colour(), C::None, C::None};
                multi.IsRotatable = true;
                return multi;
            }
            case eFeature::Sprout: {
                TovUnitInfo sprout = Unit(K::GrowSpread, Colour(), Side(Pick(0, 1)));
                if (Pick(0, 1)) sprout.RayDirs[0] = D::Top;
                sprout.IsRotatable = true;
                return sprout;
            }
            case eFeature::MovableSpread: {
                TovUnitInfo spread = Unit(K::ColorSpread, Colour(), D::None);
                spread.IsMovable = true;
                return spread;
            }
            case eFeature::SecondColour:
            case eFeature::Count: break;
        }
        return Unit(K::ColorSpread, Colour(), D::None);
    }

    void Place(const TovUnitInfo& info) {
        for (int tries = 0; tries < 50; ++tries) {
            const TovPoint2D at{Pick(1, symmetric_ ? 4 : 8), Pick(1, 8)};
            if (!board_.IsEmpty(at) || (symmetric_ && !board_.IsEmpty(MirrorCell(at)))) continue;
            board_.Set(at, info);
            if (symmetric_) board_.Set(MirrorCell(at), Mirrored(info));
            return;
        }
    }

    // The cell and the unit seen in a mirror down the middle of the board.
    static TovPoint2D MirrorCell(TovPoint2D p) { return {9 - p.x, p.y}; }
    static D MirroredSide(D d) { return d == D::Left ? D::Right : d == D::Right ? D::Left : d; }
    static TovUnitInfo Mirrored(TovUnitInfo info) {
        // A mirror slants the other way: Left and Right swap, as they do for rays.
        if (info.UnitType != K::GrowSpread) info.UnitDirection = MirroredSide(info.UnitDirection);
        if (info.UnitType != K::GrowSpread)
            for (D& d : info.RayDirs) d = MirroredSide(d);
        return info;
    }

    std::mt19937 random_;
    const Tier& tier_;
    eFeature feature_;
    bool symmetric_;
    TovRulesBoard board_;
};

// An orthographic camera at the board's isometric angle that shows the whole
// board (every cell and a bloomed flower's height) in the middle of a 16:9
// screen, clear of the HUD along the edges.
TovCameraInfo_ToSave Framing(const TovRulesBoard& board) {
    const platform::Quaternion rotation = platform::Quaternion::Euler(45, 45, 0);
    const platform::Vector3 right = rotation * platform::Vector3{1, 0, 0};
    const platform::Vector3 up = rotation * platform::Vector3{0, 1, 0};
    const platform::Vector3 forward = rotation * platform::Vector3{0, 0, 1};
    float minU = 1e9f, maxU = -1e9f, minV = 1e9f, maxV = -1e9f;
    for (float x : {0.0f, static_cast<float>(board.SizeX())})
        for (float z : {0.0f, static_cast<float>(board.SizeY())})
            for (float h : {0.0f, 1.2f}) {
                const platform::Vector3 p{x, h, z};
                minU = std::min(minU, Dot(p, right)), maxU = std::max(maxU, Dot(p, right));
                minV = std::min(minV, Dot(p, up)), maxV = std::max(maxV, Dot(p, up));
            }
    const float aspect = 16.0f / 9.0f;
    const float halfV = (maxV - minV) / 2, halfU = (maxU - minU) / 2;
    // The middle 70% of the screen.
    const float size = std::max(halfV / 0.7f, halfU / aspect / 0.7f);
    const platform::Vector3 centre = right * ((minU + maxU) / 2) + up * ((minV + maxV) / 2);
    // Back along the view so the camera stands well above the board.
    const platform::Vector3 position = centre - forward * 12.0f;
    TovCameraInfo_ToSave camera;
    camera.PosX = position.x;
    camera.PosY = position.y;
    camera.PosZ = position.z;
    camera.RotW = rotation.w;
    camera.RotX = rotation.x;
    camera.RotY = rotation.y;
    camera.RotZ = rotation.z;
    camera.IsOrthographic = true;
    camera.OrthographicSize = size;
    return camera;
}

// How much of the screen's width or height the units take under `camera`
// (the larger of the two): a stage whose blocks huddle in a corner of the
// board is dropped.
float UnitsFill(const TovRulesBoard& board, const TovCameraInfo_ToSave& camera) {
    const platform::Quaternion rotation{camera.RotX, camera.RotY, camera.RotZ, camera.RotW};
    const platform::Vector3 right = rotation * platform::Vector3{1, 0, 0};
    const platform::Vector3 up = rotation * platform::Vector3{0, 1, 0};
    float minU = 1e9f, maxU = -1e9f, minV = 1e9f, maxV = -1e9f;
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x) {
            if (board.IsEmpty({x, y})) continue;
            for (float dx : {0.0f, 1.0f})
                for (float dz : {0.0f, 1.0f})
                    for (float h : {0.0f, 1.2f}) {
                        const platform::Vector3 p{x + dx, h, y + dz};
                        minU = std::min(minU, Dot(p, right)), maxU = std::max(maxU, Dot(p, right));
                        minV = std::min(minV, Dot(p, up)), maxV = std::max(maxV, Dot(p, up));
                    }
        }
    const float height = 2 * camera.OrthographicSize, width = height * 16.0f / 9.0f;
    return std::max((maxU - minU) / width, (maxV - minV) / height);
}

// The stage source as the shipped ones are written: one cell a line, only members that differ from a new record.
std::string SourceText(const TovRulesBoard& board, const TovCameraInfo_ToSave& camera) {
    std::string text = "{\n  \"format\": \"TovDataHandler_V3\",\n  \"size\": [10, 10],\n  \"cells\": [\n";
    bool first = true;
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x) {
            const TovUnitInfo& info = board.Cell({x, y});
            if (info.UnitType == K::None) continue;
            json::Value all = json::Value::Object();
            AppendCellMembers(all, info);
            json::Value defaults = json::Value::Object();
            AppendCellMembers(defaults, TovUnitInfo{});
            json::Value cell = json::Value::Object();
            cell.set("x", json::Value::Int(x));
            cell.set("y", json::Value::Int(y));
            for (size_t i = 0; i < all.keys().size(); ++i)
                if (all.keys()[i] == "UnitType" || json::Write(all.items()[i]) != json::Write(defaults.items()[i]))
                    cell.set(all.keys()[i], all.items()[i]);
            text += std::string(first ? "" : ",\n") + "    " + json::Write(cell);
            first = false;
        }
    text += "\n  ],\n  \"camera\": " + json::Write(CameraToJson(camera)) + "\n}\n";
    return text;
}

int Units(const TovRulesBoard& board) {
    int n = 0;
    for (const TovUnitInfo& info : board.Cells()) n += info.UnitType != K::None;
    return n;
}

// How many blocks a solution swaps or turns.
size_t BlocksMoved(const std::vector<TovMove>& solution) {
    std::set<std::pair<int, int>> cells;
    for (const TovMove& move : solution) {
        cells.insert({move.A.x, move.A.y});
        if (move.IsSwap()) cells.insert({move.B.x, move.B.y});
    }
    return cells.size();
}

std::string LookKey(const TovRulesBoard& board) {
    std::string key;
    for (const TovUnitInfo& info : board.Cells()) {
        const TovUnitInfo look = rules::RulesLook(info);
        key += json::Write(json::Value::Int(static_cast<int>(look.UnitType))) + ":" +
               std::to_string(static_cast<int>(look.UnitColor)) + ":" + std::to_string(static_cast<int>(look.UnitDirection)) +
               (look.IsMovable ? "m" : "") + (look.IsRotatable ? "r" : "") + ";";
    }
    return key;
}

uint64_t Number(const std::string& flag, const std::string& text) {
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw UsageError(flag + " needs a whole number, not \"" + text + "\"");
    return std::stoull(text);
}

int RunGenerate(Invocation& invocation) {
    std::string out;
    uint64_t first = 0, count = 0, seed = 1, tierNumber = 1;
    bool symmetric = false;
    for (size_t i = 0; i < invocation.args.size(); ++i) {
        const std::string& arg = invocation.args[i];
        if (arg == "--symmetric") {
            symmetric = true;
            continue;
        }
        if (i + 1 >= invocation.args.size()) throw UsageError(arg + ": expected --out, --first, --count, --seed or --tier with a value");
        const std::string value = invocation.args[++i];
        if (arg == "--out") out = value;
        else if (arg == "--first") first = Number(arg, value);
        else if (arg == "--count") count = Number(arg, value);
        else if (arg == "--seed") seed = Number(arg, value);
        else if (arg == "--tier") tierNumber = Number(arg, value);
        else throw UsageError("unknown option " + arg);
    }
    if (out.empty() || first < 1 || count < 1) throw UsageError("--out DIR, --first N (from 1) and --count K are needed");
    if (tierNumber < 1 || tierNumber > std::size(kTiers)) throw UsageError("--tier must lie between 1 and 4");
    const Tier& tier = kTiers[tierNumber - 1];
    std::error_code ec;
    if (!fs::is_directory(out, ec)) throw ToolError(out + ": not a folder");

    std::set<std::string> seen;
    TovSolverOptions options;
    options.maxStates = 3'000'000;
    options.threads = 4;
    uint64_t made = 0;
    for (uint64_t attempt = 0; made < count && attempt < 20000; ++attempt) {
        // The featured kind follows the stages made, so a run of stages shows each in turn.
        const auto feature = static_cast<eFeature>(made % static_cast<uint64_t>(eFeature::Count));
        Builder builder(static_cast<unsigned>(seed * 100003 + attempt), tier, feature, symmetric);
        const TovRulesBoard solved = builder.Solved();
        const TovRulesBoard stage = builder.Scrambled(solved);
        if (rules::IsComplete(stage, rules::Blend(stage, false))) continue;
        const std::string key = LookKey(stage);
        if (seen.count(key)) continue;
        const TovSolverResult r = rules::Solve(stage, options);
        if (r.verdict != TovSolverResult::eVerdict::Solvable) continue;
        const int moves = static_cast<int>(r.solution.size());
        if (moves < tier.minMoves || moves > tier.maxMoves) continue;
        const int units = Units(stage);
        if (units > 6 + 2 * moves) continue;  // few units for its depth
        if (BlocksMoved(r.solution) < 3) continue;  // more to it than turning one block round
        const TovCameraInfo_ToSave camera = Framing(stage);
        if (UnitsFill(stage, camera) < 0.36f) continue;
        seen.insert(key);
        const uint64_t number = first + made++;
        const fs::path base = fs::path(out) / ("Stage_" + std::to_string(number));
        std::string error;
        if (!platform::WriteFileAtomically(base.string() + ".json", SourceText(stage, camera), &error) ||
            !platform::WriteFileAtomically(base.string() + ".moves", rules::FormatMoves(r.solution) + "\n", &error))
            throw ToolError("cannot write " + base.string() + ": " + error);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
        invocation.out << "Stage_" << number << ": tier " << tierNumber << ", units " << units << ", moves " << moves
                       << ", states " << r.states << ", seconds " << seconds << "\n";
    }
    if (made < count) Warn(invocation, "made " + std::to_string(made) + " of " + std::to_string(count) + " stages");
    return kExitOk;
}

}  // namespace

Command GenerateCommand() {
    return {"generate", "generate --out DIR --first N --count K [--seed S] [--tier 1..4] [--symmetric]",
            "make new stages, each built backwards from a solved board and proven optimal by the solver",
            RunGenerate};
}

}  // namespace stagetool
