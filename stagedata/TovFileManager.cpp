#include "stagedata/TovFileManager.h"

#include <chrono>

#include "app/NumberFormat.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "stagedata/TovDataHandler_V3.h"
#include "stagedata/nrbf/Errors.h"

namespace {

// The file manager's operations are class-wide: they log through the running
// engine when there is one (a command-line tool may run without).
void LogInfo(const std::string& text) {
    if (auto* engine = platform::Engine::Current()) engine->log().Info(text);
}
void LogError(const std::string& text) {
    if (auto* engine = platform::Engine::Current()) engine->log().Error(text);
}

void Decode(std::span<const uint8_t> bytes, const TovFileManager::Decoder& decode) {
    try {
        decode(bytes);
    } catch (const nrbf::FormatError& e) {
        LogError(std::string("Failed to deserialize. Reason: ") + e.what());
        throw;
    }
}

}  // namespace

void TovFileManager::Serialize_SaveFile(const std::string& filePath, const Encoder& encode) {
    std::vector<uint8_t> bytes;
    try {
        bytes = encode();
    } catch (const nrbf::WriteError& e) {
        LogError(std::string("Failed to serialize. Reason: ") + e.what());
        throw;
    }
    std::string error;
    if (!platform::WriteFileAtomically(filePath, bytes, &error)) throw TovFileError(error);
}

void TovFileManager::Deserialize_LoadFile(const std::string& filePath, const Decoder& decode, uint64_t maxBytes) {
    Decode(ReadAllBytes(filePath, maxBytes), decode);
}

void TovFileManager::Deserialize_FromWWW(std::span<const uint8_t> bytes, const Decoder& decode) {
    const auto started = std::chrono::steady_clock::now();
    auto logElapsed = [&] {
        const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - started;
        LogInfo("elapsed time : " + FormatFloat(elapsed.count()));
    };
    try {
        Decode(bytes, decode);
    } catch (...) {
        logElapsed();
        throw;
    }
    logElapsed();
}

void TovFileManager::Serialize_SaveFile(const std::string& filePath, const TovStageObject& objectToSave) {
    Serialize_SaveFile(filePath, [&] { return StageRecords::Encode(objectToSave); });
}

void TovFileManager::Deserialize_LoadFile(const std::string& filePath, TovStageObject& objectToLoad) {
    std::optional<TovStageObject> loaded;
    Deserialize_LoadFile(filePath, [&](std::span<const uint8_t> bytes) { loaded = StageRecords::Decode(bytes); });
    objectToLoad = std::move(*loaded);
}

void TovFileManager::Deserialize_FromWWW(std::span<const uint8_t> bytes, TovStageObject& objectToLoad) {
    std::optional<TovStageObject> loaded;
    Deserialize_FromWWW(bytes, [&](std::span<const uint8_t> content) { loaded = StageRecords::Decode(content); });
    objectToLoad = std::move(*loaded);
}

std::string TovFileManager::GetStageFilePath(const std::string& streamingAssetsPath, int32_t stageIndex) {
    return streamingAssetsPath + "/Stage_" + std::to_string(stageIndex) + ".tvp";
}

std::string TovFileManager::GetStageFilePath(int32_t stageIndex) {
    auto* engine = platform::Engine::Current();
    return GetStageFilePath(engine ? engine->application().streamingAssetsPath : std::string("."), stageIndex);
}

void TovFileManager::LoadStage_FromFile(TovDataHandler_V3& dataHandler, int32_t stageIndex,
                                        TovPickingPlane& pickingPlane, TovCamera& camera) {
    const std::string path = GetStageFilePath(stageIndex);
    LogInfo("LoadStage() - file path :\n" + path);
    dataHandler.LoadFromFile(path, pickingPlane, camera);
}

std::vector<uint8_t> TovFileManager::ReadAllBytes(const std::string& filePath, uint64_t maxBytes) {
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = platform::ReadFileBytes(filePath, &error, maxBytes);
    if (!bytes) throw TovFileError(error);
    return std::move(*bytes);
}
