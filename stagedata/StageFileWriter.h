#pragma once
// StageFileWriter: a stage's records straight to the bytes of its file, in
// one pre-sized buffer, laid out exactly as the generic graph writer (and so
// .NET's BinaryFormatter) lays them out: the same records, ids and class
// records, byte for byte. No object graph is built.
//
// It answers nullopt where the generic writer must decide: a library name
// that is no valid UTF-8, or a file that would be larger than
// kMaxStageFileBytes (the generic writer then refuses it with its message).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "stagedata/StageRecords.h"

class StageFileWriter {
public:
    static std::optional<std::vector<uint8_t>> Write(const TovStageObject& stage, std::string_view library);
};
