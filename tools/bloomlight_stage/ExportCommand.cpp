// export FILE: the stage as JSON on stdout.
#include "tools/bloomlight_stage/Command.h"
#include "json/Json.h"
#include "tools/bloomlight_stage/StageInput.h"
#include "tools/bloomlight_stage/StageJson.h"

namespace stagetool {
namespace {

int RunExport(Invocation& invocation) {
    ExpectArgs(invocation, 1, 1);
    const LoadedStage loaded = LoadStage(invocation.args[0]);
    invocation.out << json::Write(StageToJson(loaded.stage)) << "\n";
    return kExitOk;
}

}  // namespace

Command ExportCommand() {
    return {"export", "export FILE", "print the stage as JSON (format, size, cells, camera)", RunExport};
}

}  // namespace stagetool
