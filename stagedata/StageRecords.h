#pragma once
// StageRecords: the stage files' typed records to and from bytes and the
// generic NRBF graph, in one place. Encode and Decode take the direct codec
// (StageFileReader, StageFileWriter: no graph) for the layout .NET writes and
// the graph for anything else. Four root classes (newest first):
//   TovDataHandler_V3  SavedGridInfo: "TovUnit+TovUnitInfo_ToSave_V2[,]", CameraInfo: "TovCameraInfo_ToSave"
//   TovDataHandler_V2  SavedGridInfo: "TovUnit+TovUnitInfo_ToSave_V2[,]"
//   TovDataHandler     SavedGridInfo: "TovUnit+TovUnitInfo_ToSave[,]"
//   TovDataManager     GridInfo:      "TovUnit+TovUnitInfo[,]"
// Enumeration values are nested objects of "eUnitType", "eUnitColor",
// "eUnitDirection", "eBlendType", "eCameraMode" with the single member
// "value__"; the ray arrays are "eUnitDirection[]" / "eUnitColor[]".
// Graphs come out in the shape .NET's BinaryFormatter gives the same classes,
// so nrbf::write lays them out byte for byte as .NET does.
//
// Reading is strict: a class must have exactly its members, of their types;
// enumeration values must name a member of their enumeration (the camera
// mode excepted, which readers ignore); a ray array longer than the four a
// unit holds, or a colour array shorter than its ray array, is invalid (the
// oldest format needs four of each); boards must be rank 2 from index 0 and
// present, the V3 camera present. Every failure is an nrbf::FormatError whose
// message names the cell or member at fault.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "stagedata/TovDataHandler.h"
#include "stagedata/TovDataHandler_V2.h"
#include "stagedata/TovDataHandler_V3.h"
#include "stagedata/TovDataManager.h"
#include "stagedata/nrbf/Graph.h"
#include "stagedata/nrbf/Reader.h"
#include "stagedata/nrbf/TypeInfo.h"

// The largest stage file any reader of ours takes, and so the most bytes any
// stage encoding may take: a 10 x 10 stage is a few kilobytes.
inline constexpr size_t kMaxStageFileBytes = 16u * 1024 * 1024;

// Any stage file's root object.
using TovStageObject = std::variant<TovDataHandler_V3, TovDataHandler_V2, TovDataHandler, TovDataManager>;

class StageRecords {
public:
    // "TovDataHandler_V3", "TovDataHandler_V2", "TovDataHandler", "TovDataManager".
    static std::string_view RootClassName(const TovStageObject& stage);

    // --- graphs; `library` is the library every class is filed under ---
    static nrbf::Graph ToGraph(const TovStageObject& stage, std::string_view library = nrbf::kGameLibrary);
    // Any of the four formats; FormatError for any other root or shape.
    static TovStageObject FromGraph(const nrbf::Graph& graph);
    // Exactly that root class; FormatError naming the class found otherwise.
    template <class Handler>
    static Handler FromGraphAs(const nrbf::Graph& graph);

    // --- bytes ---
    // The file's bytes; throws nrbf::WriteError, also for a stage whose file
    // would be larger than kMaxStageFileBytes.
    static std::vector<uint8_t> Encode(const TovStageObject& stage, std::string_view library = nrbf::kGameLibrary);
    // Reads a file's bytes (any library name); throws nrbf::FormatError.
    static TovStageObject Decode(std::span<const uint8_t> bytes);
    template <class Handler>
    static Handler DecodeAs(std::span<const uint8_t> bytes) {
        if (auto direct = DecodeDirect(bytes))
            if (auto* handler = std::get_if<Handler>(&*direct)) return std::move(*handler);
        return FromGraphAs<Handler>(ReadGraph(bytes));
    }

    // The two ways the above take. The direct one goes between records and
    // bytes in one pass (StageFileReader, StageFileWriter) and answers only
    // for the layout .NET gives the stage classes; nullopt sends the file to
    // the generic one, through the NRBF object graph, which takes any
    // well-formed stream and says what is wrong with any other. Both give
    // the same records and the same bytes.
    static std::optional<TovStageObject> DecodeDirect(std::span<const uint8_t> bytes);
    static TovStageObject DecodeGeneric(std::span<const uint8_t> bytes);
    static std::optional<std::vector<uint8_t>> EncodeDirect(const TovStageObject& stage, std::string_view library);
    static std::vector<uint8_t> EncodeGeneric(const TovStageObject& stage, std::string_view library);
    // The generic graph of a file's bytes, only the stage classes allowed.
    static nrbf::Graph ReadGraph(std::span<const uint8_t> bytes);

    // The only class names a stage file may use (records, declared member
    // classes, array element classes).
    static const nrbf::ClassNameSet& ClassNames();
};

template <>
TovDataHandler_V3 StageRecords::FromGraphAs<TovDataHandler_V3>(const nrbf::Graph& graph);
template <>
TovDataHandler_V2 StageRecords::FromGraphAs<TovDataHandler_V2>(const nrbf::Graph& graph);
template <>
TovDataHandler StageRecords::FromGraphAs<TovDataHandler>(const nrbf::Graph& graph);
template <>
TovDataManager StageRecords::FromGraphAs<TovDataManager>(const nrbf::Graph& graph);
