#include "app/StageFileCheck.h"

#include <exception>
#include <variant>

#include "stagedata/StageRecords.h"
#include "stagedata/TovFileManager.h"

std::optional<std::string> StageFileProblem(const std::string& path) {
    TovStageObject stage;
    try {
        TovFileManager::Deserialize_LoadFile(path, stage);
    } catch (const std::exception& error) {
        return std::string("it could not be read: ") + error.what();
    }
    if (!std::holds_alternative<TovDataHandler_V3>(stage))
        return "the game plays " + std::string(StageRecords::RootClassName(TovStageObject{TovDataHandler_V3{}})) +
               " stages; this one is " + std::string(StageRecords::RootClassName(stage));
    return std::nullopt;
}
