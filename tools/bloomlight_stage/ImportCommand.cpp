// import FILE.json OUT.tvp: writes a stage file from its JSON.
#include <exception>
#include <new>
#include <string>

#include "platform/Files.h"
#include "stagedata/StageRecords.h"
#include "stagedata/nrbf/Errors.h"
#include "tools/bloomlight_stage/Command.h"
#include "tools/bloomlight_stage/StageInput.h"

namespace stagetool {
namespace {

int RunImport(Invocation& invocation) {
    ExpectArgs(invocation, 2, 2);
    const std::string& inputPath = invocation.args[0];
    const std::string& outputPath = invocation.args[1];
    // A stage file is accepted as input too: it is rewritten in the same format.
    const LoadedStage loaded = LoadStage(inputPath);

    std::vector<uint8_t> bytes;
    try {
        bytes = StageRecords::Encode(loaded.stage);
        // What the game cannot read back is not written: decode the bytes once.
        (void)StageRecords::Decode(bytes);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw ToolError(inputPath + ": cannot be written as a stage file: " + e.what());
    }

    std::string error;
    if (!platform::WriteFileAtomically(outputPath, bytes, &error))
        throw ToolError("cannot write " + outputPath + (error.empty() ? "" : ": " + error));
    return kExitOk;
}

}  // namespace

Command ImportCommand() {
    return {"import", "import FILE.json OUT.tvp",
            "write a stage file from its JSON (format defaults to TovDataHandler_V3, size to [10, 10])", RunImport};
}

}  // namespace stagetool
