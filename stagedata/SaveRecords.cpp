/*
 * Converts the progress records to an NRBF object graph and back, and that graph to bytes and
 * back. Encode runs ToGraph and hands the result to the writer with a size limit; Decode runs the
 * reader with a list of permitted class names and passes the graph to FromGraph. Writing takes
 * member names, types and order from two shared layouts, while reading fetches each member by
 * name. A graph of the wrong shape ends in an exception, not in partly filled contents.
 */
#include "stagedata/SaveRecords.h"

#include <string>

#include "stagedata/nrbf/ArrayObject.h"
#include "stagedata/nrbf/ClassLayout.h"
#include "stagedata/nrbf/ClassObject.h"
#include "stagedata/nrbf/Errors.h"
#include "stagedata/nrbf/Writer.h"

namespace {

// These names are written into the file and compared when it is read, so changing one makes
// existing saves unreadable.
constexpr const char* kSaveClass = "TovDataHandler_Save";
constexpr const char* kRecordClass = "TovStageInfo";
constexpr const char* kRecordArrayClass = "TovStageInfo[]";

using nrbf::PrimitiveType;
using nrbf::TypeInfo;

const std::shared_ptr<const nrbf::ClassLayout>& SaveLayout() {
    // Built on the first call, after which each call returns the same shared layout. The array
    // member carries the array's class name, brackets included, not the element's.
    static const auto layout = nrbf::ClassLayout::make(
        kSaveClass, {{"LastStageIndex", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
                     {"StageInfoAll", TypeInfo::ofClass(kRecordArrayClass)}});
    return layout;
}

const std::shared_ptr<const nrbf::ClassLayout>& RecordLayout() {
    // AddRecord and ReadRecord use these same member names as strings, so a new field has to be
    // added in all three places. The average time is a Single but the average of moves is an
    // Int32, and ReadRecord asks for exactly those types.
    static const auto layout = nrbf::ClassLayout::make(
        kRecordClass, {{"Index", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
                       {"IsClear", TypeInfo::ofPrimitive(PrimitiveType::Boolean)},
                       {"TimesToClearMin", TypeInfo::ofPrimitive(PrimitiveType::Single)},
                       {"TimesToClearMax", TypeInfo::ofPrimitive(PrimitiveType::Single)},
                       {"TimesToClearAve", TypeInfo::ofPrimitive(PrimitiveType::Single)},
                       {"MovesToClearMin", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
                       {"MovesToClearMax", TypeInfo::ofPrimitive(PrimitiveType::Int32)},
                       {"MovesToClearAve", TypeInfo::ofPrimitive(PrimitiveType::Int32)}});
    return layout;
}

nrbf::ClassObject& AddRecord(nrbf::Graph& graph, const TovStageInfo& info) {
    auto& object = graph.addClass(RecordLayout());
    object.set("Index", info.Index);
    object.set("IsClear", info.IsClear);
    object.set("TimesToClearMin", info.TimesToClearMin);
    object.set("TimesToClearMax", info.TimesToClearMax);
    object.set("TimesToClearAve", info.TimesToClearAve);
    object.set("MovesToClearMin", info.MovesToClearMin);
    object.set("MovesToClearMax", info.MovesToClearMax);
    object.set("MovesToClearAve", info.MovesToClearAve);
    return object;
}

std::shared_ptr<TovStageInfo> ReadRecord(const nrbf::ClassObject& object) {
    // A new object for each call is what keeps array positions independent when several of them
    // refer to one stored object.
    auto info = std::make_shared<TovStageInfo>();
    info->Index = object.get<int32_t>("Index");
    info->IsClear = object.get<bool>("IsClear");
    info->TimesToClearMin = object.get<float>("TimesToClearMin");
    info->TimesToClearMax = object.get<float>("TimesToClearMax");
    info->TimesToClearAve = object.get<float>("TimesToClearAve");
    info->MovesToClearMin = object.get<int32_t>("MovesToClearMin");
    info->MovesToClearMax = object.get<int32_t>("MovesToClearMax");
    info->MovesToClearAve = object.get<int32_t>("MovesToClearAve");
    return info;
}

const nrbf::ArrayObject& RecordArray(const nrbf::ClassObject& root) {
    const nrbf::ArrayObject* array = root.getArray("StageInfoAll");
    if (!array) throw nrbf::FormatError(root.where("StageInfoAll") + ": the record array is missing (null)");
    // Both kind and rank matter, because FromGraph uses an entry's index directly as a position in
    // a flat vector.
    if (array->kind() != nrbf::ArrayKind::Single || array->rank() != 1)
        throw nrbf::FormatError(root.where("StageInfoAll") + ": expected a one-dimensional array of " +
                                kRecordClass);
    return *array;
}

}  // namespace

nrbf::Graph SaveRecords::ToGraph(int32_t lastStageIndex, const TovStageInfoArray& stageInfoAll) {
    nrbf::Graph graph;
    // The references to the root and the array are kept while AddRecord adds more objects, so this
    // relies on the graph not moving objects it already holds.
    auto& root = graph.addClass(SaveLayout());
    auto& array = graph.addArray(nrbf::ArrayKind::Single, {static_cast<int32_t>(stageInfoAll.size())},
                                 TypeInfo::ofClass(kRecordClass));
    for (size_t i = 0; i < stageInfoAll.size(); ++i)
        if (stageInfoAll[i]) array.set(static_cast<int32_t>(i), AddRecord(graph, *stageInfoAll[i]));
    root.set("LastStageIndex", lastStageIndex);
    root.set("StageInfoAll", array);
    graph.setRoot(root);
    return graph;
}

SaveRecords::Contents SaveRecords::FromGraph(const nrbf::Graph& graph, size_t maxRecords) {
    const nrbf::ClassObject& root = graph.rootClass(kSaveClass);
    Contents contents;
    contents.LastStageIndex = root.get<int32_t>("LastStageIndex");
    const nrbf::ArrayObject& array = RecordArray(root);
    // Checked before anything is sized from the length: a stream may declare
    // a huge array of nulls in a few bytes.
    if (static_cast<size_t>(array.size()) > maxRecords)
        throw nrbf::FormatError("the save holds " + std::to_string(array.size()) + " stage records, more than the " +
                                std::to_string(maxRecords) + " of this game");
    // The new elements start as null pointers, so a position the loop below does not fill stays
    // null.
    contents.StageInfoAll.resize(static_cast<size_t>(array.size()));
    for (const auto& entry : array.entries())
        if (const nrbf::ClassObject* object = entry.value.asClass(array.where(entry.index), kRecordClass))
            contents.StageInfoAll[static_cast<size_t>(entry.index)] = ReadRecord(*object);
    return contents;
}

std::vector<uint8_t> SaveRecords::Encode(int32_t lastStageIndex, const TovStageInfoArray& stageInfoAll) {
    return nrbf::write(ToGraph(lastStageIndex, stageInfoAll), {.maxBytes = kMaxSaveFileBytes});
}

SaveRecords::Contents SaveRecords::Decode(std::span<const uint8_t> bytes, size_t maxRecords) {
    return FromGraph(nrbf::read(bytes, {.allowedClasses = &ClassNames()}), maxRecords);
}

const nrbf::ClassNameSet& SaveRecords::ClassNames() {
    // Held in a static because Decode passes the set's address to the reader. The array's name is
    // listed too, since the root's layout names it as a member's class.
    static const nrbf::ClassNameSet names = {kSaveClass, kRecordClass, kRecordArrayClass};
    return names;
}
