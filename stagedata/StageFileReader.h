#pragma once
// StageFileReader: a stage file's bytes straight to its records in one pass,
// for the layout .NET's BinaryFormatter (and so our own writer) gives the
// four stage formats. No object graph is built: class records are matched
// against the game's classes once and remembered by id, member values go
// straight into the record fields, names are compared in place.
//
// It only answers for a file it is sure of: a well-formed stream in that
// layout whose every value is valid. For anything else (another layout that
// is still NRBF, a damaged file, a bad value) it answers nullopt and the
// caller reads the file through the generic graph, which decides and, for a
// damaged file, says what is wrong. Whatever it reads, the generic path
// reads to the very same records.
#include <cstdint>
#include <optional>
#include <span>

#include "stagedata/StageRecords.h"

class StageFileReader {
public:
    static std::optional<TovStageObject> Read(std::span<const uint8_t> bytes);
};
