// blend FILE: loads the stage onto a fresh board as the game does, rebuilds
// the colour layer once, runs the completion test and prints the result.
#include "tools/bloomlight_stage/Command.h"
#include "tools/bloomlight_stage/HeadlessStage.h"
#include "tools/bloomlight_stage/Json.h"
#include "tools/bloomlight_stage/StageInput.h"

namespace stagetool {
namespace {

int RunBlend(Invocation& invocation) {
    ExpectArgs(invocation, 1, 1);
    const LoadedStage loaded = LoadStage(invocation.args[0]);
    HeadlessStage stage;
    for (const std::string& note : FirstNotes(stage.Load(loaded.stage)))
        Warn(invocation, invocation.args[0] + ": " + note);
    stage.RebuildAndCheck();
    invocation.out << json::Write(stage.BlendReport()) << "\n";
    return kExitOk;
}

}  // namespace

Command BlendCommand() {
    return {"blend", "blend FILE",
            "load the stage onto a 10 x 10 board, rebuild its colours once and print tiles, rays and targets",
            RunBlend};
}

}  // namespace stagetool
