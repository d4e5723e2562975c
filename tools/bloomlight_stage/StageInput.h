#pragma once
// FILE arguments: a stage file in any of the four formats, or the tool's
// JSON of one (StageJson.h). The content decides, not the name: NRBF
// streams start with a zero byte (the serialization header's record type),
// JSON text with "{".
#include <cstdint>
#include <string>
#include <vector>

#include "stagedata/StageRecords.h"

namespace stagetool {

// Larger inputs are refused before they are read: a 10 x 10 stage file is
// a few kilobytes, so this leaves room for any real board.
inline constexpr uintmax_t kMaxInputBytes = kMaxStageFileBytes;

enum class InputKind { StageFile, Json };

struct LoadedStage {
    TovStageObject stage;
    InputKind kind = InputKind::StageFile;
};

// The file's bytes; ToolError when it is missing, unreadable, a directory or
// larger than kMaxInputBytes. Messages here and in DecodeStage do not name
// the file; LoadStage adds it.
std::vector<uint8_t> ReadInputFile(const std::string& path);

// Decodes a file's bytes; throws ToolError (empty, unknown content),
// nrbf::FormatError (damaged stage file) or json::Error (bad JSON).
LoadedStage DecodeStage(const std::vector<uint8_t>& bytes);
// Reads and decodes FILE; every failure is a ToolError "FILE: reason".
LoadedStage LoadStage(const std::string& path);

}  // namespace stagetool
