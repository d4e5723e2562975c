// libFuzzer target for the typed readers on top of the serializer: stage
// files of every format, the progress save file and the preferences text.
// Any input must either be refused with a format error or read into records
// that write out and read back to the same bytes, the direct stage codec
// agreeing with the generic graph path throughout; anything else aborts.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "platform/Preferences.h"
#include "stagedata/SaveRecords.h"
#include "stagedata/StageRecords.h"
#include "stagedata/nrbf/Errors.h"

namespace {

// More records than this would be a save of a much bigger game: refused.
constexpr size_t kMaxSaveRecords = 1000;
// Rewriting lays out every cell of a board, empty ones included; keep that
// cheap, as the serializer's own target does (bigger boards are only read).
constexpr int64_t kMaxCellsToRewrite = 1 << 16;

int64_t BoardCells(const TovStageObject& stage) {
    return std::visit(
        [](const auto& handler) -> int64_t {
            const auto& board = [&]() -> const auto& {
                if constexpr (requires { handler.GridInfo; })
                    return handler.GridInfo;
                else
                    return handler.SavedGridInfo;
            }();
            return board ? int64_t(board->SizeX()) * board->SizeY() : 0;
        },
        stage);
}

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "records fuzz fault: %s: %s\n", what, detail.c_str());
    std::abort();
}

void checkStage(std::span<const uint8_t> bytes) {
    // The direct reader answers only with the records the generic graph
    // reader gives, and Decode (direct first) ends as the generic one does.
    const std::optional<TovStageObject> direct = StageRecords::DecodeDirect(bytes);
    TovStageObject stage;
    try {
        stage = StageRecords::DecodeGeneric(bytes);
    } catch (const nrbf::FormatError& e) {
        if (direct) fault("the direct reader takes a stage the generic one refuses", e.what());
        try {
            StageRecords::Decode(bytes);
            fault("a refused stage decodes", e.what());
        } catch (const nrbf::FormatError& again) {
            if (std::string(again.what()) != e.what()) fault("decoding refuses a stage with another message", again.what());
        }
        return;
    }
    if (direct && *direct != stage) fault("the direct and the generic reader disagree", "");
    if (StageRecords::Decode(bytes) != stage) fault("decoding gives other records than the generic reader", "");
    if (BoardCells(stage) > kMaxCellsToRewrite) return;
    std::vector<uint8_t> written;
    try {
        written = StageRecords::Encode(stage);
    } catch (const std::exception& e) {
        fault("a stage that reads does not write", e.what());
    }
    if (StageRecords::EncodeGeneric(stage, nrbf::kGameLibrary) != written)
        fault("the direct and the generic writer disagree", "");
    try {
        if (StageRecords::Encode(StageRecords::Decode(written)) != written) fault("stage rewrite is not stable", "");
        if (!StageRecords::DecodeDirect(written)) fault("the direct reader does not take our own stage bytes", "");
    } catch (const nrbf::FormatError& e) {
        fault("our own stage bytes are refused", e.what());
    }
}

void checkSave(std::span<const uint8_t> bytes) {
    SaveRecords::Contents save;
    try {
        save = SaveRecords::Decode(bytes, kMaxSaveRecords);
    } catch (const nrbf::FormatError&) {
        return;
    }
    // Null elements of a save stay null here; the writer needs whole records.
    for (auto& record : save.StageInfoAll)
        if (!record) record = std::make_shared<TovStageInfo>();
    try {
        const auto written = SaveRecords::Encode(save.LastStageIndex, save.StageInfoAll);
        const auto again = SaveRecords::Decode(written, kMaxSaveRecords);
        if (SaveRecords::Encode(again.LastStageIndex, again.StageInfoAll) != written)
            fault("save rewrite is not stable", "");
    } catch (const std::exception& e) {
        fault("a save that reads does not round-trip", e.what());
    }
}

void checkPreferences(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto values = platform::Preferences::Parse(text, &error);
    if (!values) {
        if (error.empty()) fault("preferences refused without a reason", "");
        // What a damaged file still holds is written out as a well-formed one.
        const auto recovered = platform::Preferences::Recover(text);
        const auto written = platform::Preferences::Parse(platform::Preferences::Serialize(recovered), &error);
        if (!written || *written != recovered) fault("recovered preferences do not round-trip", error);
        return;
    }
    // A well-formed file loses nothing to recovery.
    if (platform::Preferences::Recover(text) != *values) fault("recovery drops well-formed entries", "");
    const auto again = platform::Preferences::Parse(platform::Preferences::Serialize(*values), &error);
    if (!again || *again != *values) fault("preferences do not round-trip", error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    checkStage(bytes);
    checkSave(bytes);
    checkPreferences(data, size);
    return 0;
}
