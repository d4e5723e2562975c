// blend FILE: the board the game's load makes of the stage, its colour layer
// rebuilt once by the rules core and the completion test, printed. No engine.
#include "tools/bloomlight_stage/Command.h"
#include "json/Json.h"
#include "tools/bloomlight_stage/RulesStage.h"
#include "tools/bloomlight_stage/StageInput.h"

namespace stagetool {
namespace {

int RunBlend(Invocation& invocation) {
    ExpectArgs(invocation, 1, 1);
    const LoadedStage loaded = LoadStage(invocation.args[0]);
    std::vector<std::string> notes;
    const TovRulesBoard board = LoadedBoard(loaded.stage, notes);
    for (const std::string& note : FirstNotes(notes)) Warn(invocation, invocation.args[0] + ": " + note);
    const TovColorLayer layer = rules::Blend(board);
    invocation.out << json::Write(BlendReport(board, layer)) << "\n";
    return kExitOk;
}

}  // namespace

Command BlendCommand() {
    return {"blend", "blend FILE",
            "load the stage onto a 10 x 10 board, rebuild its colours once and print tiles, rays and targets",
            RunBlend};
}

}  // namespace stagetool
