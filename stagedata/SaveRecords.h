#pragma once
// SaveRecords: the progress save file's records as an NRBF object graph —
// a root of class "TovDataHandler_Save" (LastStageIndex: Int32, StageInfoAll:
// "TovStageInfo[]") whose array holds one "TovStageInfo" object per element,
// laid out as .NET's BinaryFormatter lays out the same classes.
#include <cstdint>
#include <span>
#include <vector>

#include "progress/TovStageInfo.h"
#include "stagedata/nrbf/Graph.h"
#include "stagedata/nrbf/Reader.h"

// The largest save file read or written: a record takes about 45 bytes, so
// this holds the progress of some twenty thousand stages.
inline constexpr size_t kMaxSaveFileBytes = 1024 * 1024;

class SaveRecords {
public:
    // What a save file holds. An element the file leaves null is null here;
    // every other element is a record of its own (objects the file shares
    // between positions are copied, so clearing one stage never marks another).
    struct Contents {
        int32_t LastStageIndex = 1;
        TovStageInfoArray StageInfoAll;
    };

    static nrbf::Graph ToGraph(int32_t lastStageIndex, const TovStageInfoArray& stageInfoAll);
    // Throws nrbf::FormatError when the graph is not a save of that shape or
    // its array is longer than `maxRecords` (a save of a game with more stages).
    static Contents FromGraph(const nrbf::Graph& graph, size_t maxRecords);

    // The file's bytes; throws nrbf::WriteError (also past kMaxSaveFileBytes).
    static std::vector<uint8_t> Encode(int32_t lastStageIndex, const TovStageInfoArray& stageInfoAll);
    // Reads a file's bytes; throws nrbf::FormatError for anything that is not
    // a save of at most `maxRecords` records.
    static Contents Decode(std::span<const uint8_t> bytes, size_t maxRecords);

    // The only classes a save file may name.
    static const nrbf::ClassNameSet& ClassNames();
};
