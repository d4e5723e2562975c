#include "tests/stagedata/nrbf/NrbfTestSupport.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace nrbf_test {

using nrbf::ArrayKind;
using nrbf::ClassLayout;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;

StreamBuilder& StreamBuilder::u8(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

StreamBuilder& StreamBuilder::i32(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}

StreamBuilder& StreamBuilder::f32(float value) { return u32(std::bit_cast<std::uint32_t>(value)); }

StreamBuilder& StreamBuilder::str(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {
        const auto group = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        u8(length ? group | 0x80 : group);
    } while (length);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

StreamBuilder& StreamBuilder::raw(std::initializer_list<std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

StreamBuilder& StreamBuilder::raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

StreamBuilder& StreamBuilder::header(std::int32_t rootId) {
    return u8(0).i32(rootId).i32(-1).i32(1).i32(0);
}

StreamBuilder& StreamBuilder::library(std::int32_t id, std::string_view name) {
    return u8(12).i32(id).str(name);
}

StreamBuilder& StreamBuilder::enumRecord(std::int32_t id, std::string_view name, std::int32_t value,
                                         std::int32_t library) {
    return u8(5).i32(id).str(name).i32(1).str("value__").u8(0).u8(8).i32(library).i32(value);
}

StreamBuilder& StreamBuilder::enumWithId(std::int32_t id, std::int32_t metadataId, std::int32_t value) {
    return u8(1).i32(id).i32(metadataId).i32(value);
}

// --- game records ----------------------------------------------------------

GameLayouts::GameLayouts(const std::string& lib) : library(lib) {
    const auto single = TypeInfo::ofPrimitive(PrimitiveType::Single);
    const auto boolean = TypeInfo::ofPrimitive(PrimitiveType::Boolean);
    const auto int32 = TypeInfo::ofPrimitive(PrimitiveType::Int32);
    const auto cls = [&](const char* name) { return TypeInfo::ofClass(name, library); };
    cell = ClassLayout::make("TovUnit+TovUnitInfo_ToSave_V2",
                             {{"UnitType", cls("eUnitType")},
                              {"UnitColor", cls("eUnitColor")},
                              {"UnitDirection", cls("eUnitDirection")},
                              {"IsMovable", boolean},
                              {"IsRotatable", boolean},
                              {"BlendType", cls("eBlendType")},
                              {"RayDirs", cls("eUnitDirection[]")},
                              {"MultipleColors", cls("eUnitColor[]")}},
                             library);
    camera = ClassLayout::make("TovCameraInfo_ToSave",
                               {{"CameraMode", cls("eCameraMode")},
                                {"PosX", single},
                                {"PosY", single},
                                {"PosZ", single},
                                {"RotW", single},
                                {"RotX", single},
                                {"RotY", single},
                                {"RotZ", single},
                                {"IsOrthographic", boolean},
                                {"OrthographicSize", single}},
                               library);
    stage = ClassLayout::make("TovDataHandler_V3",
                              {{"SavedGridInfo", cls("TovUnit+TovUnitInfo_ToSave_V2[,]")},
                               {"CameraInfo", cls("TovCameraInfo_ToSave")}},
                              library);
    save = ClassLayout::make("TovDataHandler_Save",
                             {{"LastStageIndex", int32}, {"StageInfoAll", cls("TovStageInfo[]")}},
                             library);
    stageInfo = ClassLayout::make("TovStageInfo",
                                  {{"Index", int32},
                                   {"IsClear", boolean},
                                   {"TimesToClearMin", single},
                                   {"TimesToClearMax", single},
                                   {"TimesToClearAve", single},
                                   {"MovesToClearMin", int32},
                                   {"MovesToClearMax", int32},
                                   {"MovesToClearAve", int32}},
                                  library);
}

namespace {

nrbf::ArrayObject& enumArray(nrbf::Graph& graph, const char* enumName, const std::vector<int>& values,
                             const std::string& library) {
    auto& array = graph.addArray(ArrayKind::Single, {static_cast<std::int32_t>(values.size())},
                                 TypeInfo::ofClass(enumName, library));
    for (std::size_t i = 0; i < values.size(); ++i)
        array.set(static_cast<std::int32_t>(i), graph.addEnum(enumName, values[i], library));
    return array;
}

nrbf::ClassObject& makeCell(nrbf::Graph& graph, const Cell& cell, const GameLayouts& layouts) {
    const std::string& lib = layouts.library;
    auto& object = graph.addClass(layouts.cell);
    object.set("UnitType", graph.addEnum("eUnitType", cell.unitType, lib));
    object.set("UnitColor", graph.addEnum("eUnitColor", cell.unitColor, lib));
    object.set("UnitDirection", graph.addEnum("eUnitDirection", cell.unitDirection, lib));
    object.set("IsMovable", cell.isMovable);
    object.set("IsRotatable", cell.isRotatable);
    object.set("BlendType", graph.addEnum("eBlendType", cell.blendType, lib));
    object.set("RayDirs", enumArray(graph, "eUnitDirection", cell.rayDirs, lib));
    object.set("MultipleColors", enumArray(graph, "eUnitColor", cell.multipleColors, lib));
    return object;
}

nrbf::ClassObject& makeCamera(nrbf::Graph& graph, const Camera& camera, const GameLayouts& layouts) {
    auto& object = graph.addClass(layouts.camera);
    object.set("CameraMode", graph.addEnum("eCameraMode", camera.cameraMode, layouts.library));
    object.set("PosX", camera.pos[0]);
    object.set("PosY", camera.pos[1]);
    object.set("PosZ", camera.pos[2]);
    object.set("RotW", camera.rot[0]);
    object.set("RotX", camera.rot[1]);
    object.set("RotY", camera.rot[2]);
    object.set("RotZ", camera.rot[3]);
    object.set("IsOrthographic", camera.isOrthographic);
    object.set("OrthographicSize", camera.orthographicSize);
    return object;
}

}  // namespace

nrbf::Graph makeStage(const std::vector<Cell>& cells, const Camera& camera, int sizeX, int sizeY,
                      const GameLayouts& layouts) {
    nrbf::Graph graph;
    auto& root = graph.addClass(layouts.stage);
    auto& board = graph.addArray(ArrayKind::Rectangular, {sizeX, sizeY},
                                 TypeInfo::ofClass("TovUnit+TovUnitInfo_ToSave_V2", layouts.library));
    for (const Cell& cell : cells) board.set(cell.x, cell.y, makeCell(graph, cell, layouts));
    root.set("SavedGridInfo", board);
    root.set("CameraInfo", makeCamera(graph, camera, layouts));
    graph.setRoot(root);
    return graph;
}

Bytes hugeEmptyBoardStage(std::int32_t side, const Camera& camera) {
    Bytes bytes = nrbf::write(makeStage({}, camera, 2, 2));
    const Bytes shape = {2, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0};  // rectangular, rank 2, 2 x 2
    auto at = std::search(bytes.begin(), bytes.end(), shape.begin(), shape.end());
    if (at == bytes.end()) throw std::logic_error("no 2 x 2 board in the stage");
    for (int i = 0; i < 2; ++i) std::memcpy(&*(at + 5 + 4 * i), &side, 4);
    const Bytes fourNulls = {0x0A, 0x0A, 0x0A, 0x0A};
    auto nulls = std::search(at, bytes.end(), fourNulls.begin(), fourNulls.end());
    if (nulls == bytes.end()) throw std::logic_error("no empty cells in the stage");
    const std::int32_t count = side * side;
    Bytes run = {0x0E, 0, 0, 0, 0};  // ObjectNullMultiple
    std::memcpy(&run[1], &count, 4);
    nulls = bytes.erase(nulls, nulls + 4);
    bytes.insert(nulls, run.begin(), run.end());
    return bytes;
}

nrbf::Graph makeSave(int lastStageIndex, const std::vector<std::optional<StageRecord>>& records,
                     const GameLayouts& layouts) {
    nrbf::Graph graph;
    auto& root = graph.addClass(layouts.save);
    auto& array = graph.addArray(ArrayKind::Single, {static_cast<std::int32_t>(records.size())},
                                 TypeInfo::ofClass("TovStageInfo", layouts.library));
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i]) continue;
        const StageRecord& r = *records[i];
        auto& info = graph.addClass(layouts.stageInfo);
        info.set("Index", r.index);
        info.set("IsClear", r.isClear);
        info.set("TimesToClearMin", r.timesMin);
        info.set("TimesToClearMax", r.timesMax);
        info.set("TimesToClearAve", r.timesAve);
        info.set("MovesToClearMin", r.movesMin);
        info.set("MovesToClearMax", r.movesMax);
        info.set("MovesToClearAve", r.movesAve);
        array.set(static_cast<std::int32_t>(i), info);
    }
    root.set("LastStageIndex", lastStageIndex);
    root.set("StageInfoAll", array);
    graph.setRoot(root);
    return graph;
}

const nrbf::ClassNameSet& gameClassNames() {
    static const nrbf::ClassNameSet names = {
        "TovDataHandler_V3", "TovDataHandler_V2", "TovDataHandler", "TovDataManager",
        "TovUnit+TovUnitInfo_ToSave_V2", "TovUnit+TovUnitInfo_ToSave_V2[,]",
        "TovUnit+TovUnitInfo_ToSave", "TovUnit+TovUnitInfo_ToSave[,]", "TovUnit+TovUnitInfo",
        "TovUnit+TovUnitInfo[,]", "TovCameraInfo_ToSave", "TovDataHandler_Save", "TovStageInfo",
        "TovStageInfo[]", "eUnitType", "eUnitColor", "eUnitColor[]", "eUnitDirection",
        "eUnitDirection[]", "eBlendType", "eCameraMode"};
    return names;
}

}  // namespace nrbf_test
