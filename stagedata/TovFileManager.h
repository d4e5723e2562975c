#pragma once
// TovFileManager: how stage and save files get in and out as bytes. Writing
// encodes the whole object in memory first, then replaces the file
// atomically (a temporary file in the same folder renamed over the target),
// so a failed save leaves the old file whole. Reading decodes the whole
// file before anything is handed back.
//
// Log lines (through the running engine's log; none without an engine):
//   "Failed to serialize. Reason: " + message     the object could not be encoded
//   "Failed to deserialize. Reason: " + message   damaged or foreign content
//   "elapsed time : " + seconds                   after every Deserialize_FromWWW
// The error itself then propagates to the caller. A file that cannot be
// opened, read or written is a TovFileError and logs no line here.
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "stagedata/StageRecords.h"

// A file that cannot be opened, read or written (missing, no access, full
// disk). The message names the path and the system's reason.
class TovFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TovFileManager : public platform::Component {
public:
    void Start() override {}
    void ShowCurrentPath() {}

    // --- stage objects ---
    static void Serialize_SaveFile(const std::string& filePath, const TovStageObject& objectToSave);
    // On success objectToLoad = the file's root object (any of the four
    // stage formats); on failure it is unchanged.
    static void Deserialize_LoadFile(const std::string& filePath, TovStageObject& objectToLoad);
    static void Deserialize_FromWWW(std::span<const uint8_t> bytes, TovStageObject& objectToLoad);

    // --- any record (the progress save file uses these) ---
    // `encode` returns the file's bytes or throws nrbf::WriteError.
    using Encoder = std::function<std::vector<uint8_t>()>;
    // `decode` takes the whole content and throws nrbf::FormatError when it
    // cannot take it; it runs only on bytes that were read completely.
    using Decoder = std::function<void(std::span<const uint8_t>)>;
    static void Serialize_SaveFile(const std::string& filePath, const Encoder& encode);
    // Files larger than `maxBytes` are refused unread (TovFileError).
    static void Deserialize_LoadFile(const std::string& filePath, const Decoder& decode,
                                     uint64_t maxBytes = kMaxStageFileBytes);
    static void Deserialize_FromWWW(std::span<const uint8_t> bytes, const Decoder& decode);

    // --- shipped stages ---
    // streamingAssetsPath + "/Stage_" + n + ".tvp" (stage 12: ".../Stage_12.tvp").
    static std::string GetStageFilePath(const std::string& streamingAssetsPath, int32_t stageIndex);
    // The same under the running engine's streaming-assets path ("." without an engine).
    static std::string GetStageFilePath(int32_t stageIndex);
    // How LoadStage reads stage n on desktop players and the editor host, in
    // the same frame: logs "LoadStage() - file path :\n" + path, then
    // dataHandler.LoadFromFile(path, pickingPlane, camera). Errors propagate.
    static void LoadStage_FromFile(TovDataHandler_V3& dataHandler, int32_t stageIndex, TovPickingPlane& pickingPlane,
                                   TovCamera& camera);

    // The file's bytes; TovFileError when it cannot be read, is no plain file
    // or is larger than `maxBytes`.
    static std::vector<uint8_t> ReadAllBytes(const std::string& filePath, uint64_t maxBytes = kMaxStageFileBytes);
};
