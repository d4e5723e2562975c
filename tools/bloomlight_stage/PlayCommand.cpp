// play FILE --moves "MOVES": plays a stage the way a player would. The stage
// is loaded by the game itself into a headless main scene in game mode, and
// every move becomes taps at the screen points of its blocks under the
// stage's own camera, handled by the game's input, swap animation and clear
// watch, frame by frame.
//
// MOVES is a ';'- or line-separated list of "swap X1,Y1 X2,Y2" and "turn X,Y".
// Prints {"moves", "cleared", "IsCompleteAllUnits", "targets"}; a move the
// game's rules refuse is an error naming the move.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "app/GameSettings.h"
#include "app/TovGameManager.h"
#include "content/Content.h"
#include "content/SoundBank.h"
#include "grid/TovGrid.h"
#include "input/TovInput_InGame.h"
#include "input/TovUserInput.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/UiRoot.h"
#include "platform/headless/HeadlessHost.h"
#include "rules/TovMove.h"
#include "stagedata/StageRecords.h"
#include "ui/SceneNames.h"
#include "tools/bloomlight_stage/Command.h"
#include "tools/bloomlight_stage/PlayFolder.h"
#include "json/Json.h"
#include "tools/bloomlight_stage/StageInput.h"
#include "tools/bloomlight_stage/StageJson.h"
#include "units/TovUnit.h"
#include "units/TovUnitColorable.h"

namespace stagetool {
namespace {

namespace fs = std::filesystem;

// A swap's slide takes well under a second; a stuck one is reported, not waited for.
constexpr double kSwapTimeoutSeconds = 10.0;
// Frames for the game to load its stage at start.
constexpr int kLoadFrames = 10;

struct Move {
    bool isSwap = false;
    TovPoint2D a, b;
    std::string text;  // as written, for messages
};

// The game's move grammar (rules/TovMove.h); a bad entry is a usage error.
std::vector<Move> ParseMoves(const std::string& text) {
    std::string error;
    const auto parsed = rules::ParseMoves(text, error);
    if (!parsed) throw UsageError(error);
    std::vector<Move> moves;
    for (const TovWrittenMove& written : *parsed)
        moves.push_back({written.move.IsSwap(), written.move.A, written.move.B, written.text});
    return moves;
}

std::string CellText(TovPoint2D p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// The running game: the main scene of a headless host, in game mode.
class Game {
public:
    explicit Game(const fs::path& streamingAssets) {
        platform::Engine& e = host.engine();
        e.log().AddListener([this](const std::string& message, const std::string&, platform::LogType type) {
            if (type == platform::LogType::Error) errors.push_back(message);
        });
        e.application().streamingAssetsPath = streamingAssets.string();
        // The desktop reader: the stage loads within the first frame.
        e.application().runtimePlatform = platform::RuntimePlatform::LinuxPlayer;
        // No sound device here: the sounds stay unsynthesised.
        content::UseSilentSounds();
        GameSettings settings;
        settings.ExecuteMode = eExecMode::Game;
        // Progress goes to the engine's preferences, which stay in memory here: a
        // play never touches a player's saved progress.
        settings.Platform = ePlatform::NonSteamPC;
        settings.StageIndexMax = 1;
        content::RegisterContent(e, settings);
        if (!e.LoadSceneNow(scenes::kMainScene)) throw ToolError("the game's main scene could not be built");
        manager = e.FindObjectOfType<TovGameManager>();
        grid = e.FindObjectOfType<TovGrid>();
        userInput = e.FindObjectOfType<TovUserInput>();
        inGame = e.FindObjectOfType<TovInput_InGame>();
        if (!manager || !grid || !userInput || !inGame)
            throw ToolError("the game's main scene lacks its play components");
        // The scene starts, sets up game mode and loads its (only) stage.
        for (int i = 0; i < kLoadFrames && manager->GameState != eGameState::Playing; ++i) host.Step();
    }

    platform::Engine& engine() { return host.engine(); }
    // Frames go on until a fixed step has passed, so the clear watch has seen the board
    // before the next tap, as it would between a player's taps.
    void Settle() {
        const long step = engine().time().fixedStepCount;
        while (engine().time().fixedStepCount == step) host.Step();
    }
    bool playing() const { return manager->GameState == eGameState::Playing; }

    // Before the host: the host's log listener writes here until the host is gone.
    std::vector<std::string> errors;
    platform::HeadlessHost host;
    TovGameManager* manager = nullptr;
    TovGrid* grid = nullptr;
    TovUserInput* userInput = nullptr;
    TovInput_InGame* inGame = nullptr;
};

class Player {
public:
    explicit Player(Game& game) : game_(game) {}

    void Perform(const Move& move, size_t index) {
        where_ = "move " + std::to_string(index + 1) + " (" + move.text + ")";
        if (!game_.playing()) Refuse("the stage was already cleared");
        if (move.isSwap)
            Swap(move.a, move.b);
        else
            Turn(move.a);
        game_.Settle();
    }

private:
    [[noreturn]] void Refuse(const std::string& why) { throw ToolError(where_ + ": " + why); }

    TovUnit* BlockAt(TovPoint2D cell) {
        if (!game_.grid->CheckMainGridRange(cell))
            Refuse(CellText(cell) + " is outside the " + std::to_string(game_.grid->GridSizeX) + " x " +
                   std::to_string(game_.grid->GridSizeY) + " board");
        TovUnit* unit = game_.grid->GetUnit(cell);
        if (!unit) Refuse("there is no block at " + CellText(cell));
        return unit;
    }

    // One tap (press, then release in the next frame) where the block's picking ray lands first.
    void Tap(TovPoint2D cell) {
        platform::Engine& e = game_.engine();
        const auto point = TovInput_InGame::FindTapPoint_Debug(e, *game_.grid, cell);
        if (!point) Refuse("the block at " + CellText(cell) + " cannot be tapped under the stage's camera");
        if (e.ui().RaycastAt(*point)) Refuse("the block at " + CellText(cell) + " lies under the game's menu");
        game_.host.Click(point->x, point->y);
    }

    void Swap(TovPoint2D a, TovPoint2D b) {
        TovUnit* first = BlockAt(a);
        TovUnit* second = BlockAt(b);
        if (first == second) Refuse("a block cannot be swapped with itself");
        for (auto [unit, cell] : {std::pair{first, a}, std::pair{second, b}})
            if (!unit->CanSwitch()) Refuse("the block at " + CellText(cell) + " is not movable");
        // A first tap on a disabled block counts as a tap on the floor, so its partner goes first.
        if (first->IsDisable()) {
            if (second->IsDisable()) Refuse("two disabled blocks cannot be swapped: neither can be picked up");
            std::swap(first, second);
            std::swap(a, b);
        }
        const platform::Ref<TovUnit> held(first), partner(second);
        const int32_t movesBefore = game_.manager->MovesToClear;

        Tap(a);
        if (game_.inGame->SelectMode != TovInput_InGame::eInGameSelectMode::FirstSelected ||
            game_.inGame->FirstSelectedUnit.get() != first)
            Refuse("the game did not pick up the block at " + CellText(a));
        Tap(b);
        // The slide runs on fixed steps; the grid exchanges the blocks when both have arrived.
        const double deadline = game_.engine().time().time + kSwapTimeoutSeconds;
        while (game_.manager->MovesToClear == movesBefore && game_.engine().time().time < deadline) game_.host.Step();
        if (!held || !partner || game_.grid->GetUnit(a) != partner.get() || game_.grid->GetUnit(b) != held.get() ||
            game_.manager->MovesToClear != movesBefore + 1)
            Refuse("the game did not swap the blocks at " + CellText(a) + " and " + CellText(b));
    }

    void Turn(TovPoint2D cell) {
        TovUnit* unit = BlockAt(cell);
        // A movable block is picked up, never turned; a disabled one is floor to a tap.
        if (unit->CanSwitch()) Refuse("the block at " + CellText(cell) + " is movable: a tap picks it up");
        if (!unit->CanRotate() || unit->IsDisable()) Refuse("the block at " + CellText(cell) + " cannot be turned");
        const int32_t movesBefore = game_.manager->MovesToClear;
        Tap(cell);
        if (game_.manager->MovesToClear != movesBefore + 1)
            Refuse("the game did not turn the block at " + CellText(cell));
    }

    Game& game_;
    std::string where_;
};

json::Value Report(Game& game, size_t moves) {
    json::Value targets = json::Value::Array();
    bool anyTarget = false, allSatisfied = true;
    const TovGrid& grid = *game.grid;
    for (int32_t y = 0; y < grid.GridSizeY; ++y)
        for (int32_t x = 0; x < grid.GridSizeX; ++x) {
            TovUnit* unit = grid.GetUnit({x, y});
            if (!unit || !unit->IsCheckable()) continue;
            // What the game's last completion test found for this target.
            const auto* colorable = dynamic_cast<const TovUnitColorable*>(unit);
            const bool satisfied = colorable && colorable->PrevCompleteState;
            anyTarget = true;
            allSatisfied = allSatisfied && satisfied;
            json::Value target = json::Value::Object();
            target.set("x", json::Value::Int(x));
            target.set("y", json::Value::Int(y));
            target.set("UnitColor", EnumToJson(unit->UnitInfo.UnitColor));
            target.set("satisfied", json::Value::Bool(satisfied));
            targets.push(std::move(target));
        }
    json::Value result = json::Value::Object();
    result.set("moves", json::Value::Int(static_cast<int64_t>(moves)));
    // The clear watch has taken the board: the game left play for its clear sequence.
    result.set("cleared", json::Value::Bool(!game.playing()));
    // The grid's own flag is consumed by the clear watch, so this is the outcome of the
    // last completion test, read from the targets it asked.
    result.set("IsCompleteAllUnits", json::Value::Bool(anyTarget && allSatisfied));
    result.set("targets", std::move(targets));
    return result;
}

int RunPlay(Invocation& invocation) {
    std::optional<std::string> movesText;
    std::vector<std::string> rest;
    for (size_t i = 0; i < invocation.args.size(); ++i) {
        const std::string& arg = invocation.args[i];
        std::optional<std::string> value;
        if (arg == "--moves") {
            if (i + 1 >= invocation.args.size()) throw UsageError("--moves needs a value");
            value = invocation.args[++i];
        } else if (arg.rfind("--moves=", 0) == 0) {
            value = arg.substr(8);
        } else {
            rest.push_back(arg);
            continue;
        }
        if (movesText) throw UsageError("--moves given twice");
        movesText = *value;
    }
    invocation.args = rest;
    ExpectArgs(invocation, 1, 1);
    if (!movesText) throw UsageError("missing --moves \"MOVES\"");
    const std::vector<Move> moves = ParseMoves(*movesText);

    const std::string& path = invocation.args[0];
    const LoadedStage loaded = LoadStage(path);
    // The game plays stage files of the current format only.
    if (!std::holds_alternative<TovDataHandler_V3>(loaded.stage))
        throw ToolError(path + ": the game plays " +
                        std::string(StageRecords::RootClassName(TovStageObject{TovDataHandler_V3{}})) +
                        " stages; this one is " + std::string(StageRecords::RootClassName(loaded.stage)));

    PlayFolder folder;
    folder.WriteStage(StageRecords::Encode(loaded.stage));

    Game game(folder.path());
    if (!game.playing()) {
        std::string why = game.errors.empty() ? "it did not start play" : game.errors.back();
        throw ToolError(path + ": the game could not load the stage: " + why);
    }
    game.Settle();  // a stage that loads cleared is cleared before any move
    Player player(game);
    for (size_t i = 0; i < moves.size(); ++i) player.Perform(moves[i], i);

    invocation.out << json::Write(Report(game, moves.size())) << "\n";
    return kExitOk;
}

}  // namespace

Command PlayCommand() {
    return {"play", "play FILE --moves \"MOVES\"",
            "play the stage in the game: MOVES (\"swap X1,Y1 X2,Y2; turn X,Y; ...\") become taps on its blocks",
            RunPlay};
}

}  // namespace stagetool
