/*
 * Converts stages between typed records, the nrbf object graph and file bytes. Encode and Decode
 * first try the direct path and turn to the graph when it answers nullopt. On the graph path
 * GraphBuilder makes objects from records, while FromGraph picks a format by the root's class name
 * and its FromGraphAs checks the members before reading board and camera. Both directions share
 * Layouts: it gives the builder its member order and the reader the member names it demands. Bad
 * input ends in a FormatError, which gains the cell's coordinates when it arises inside a board.
 */
#include "stagedata/StageRecords.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "stagedata/StageFileReader.h"
#include "stagedata/StageFileWriter.h"
#include "stagedata/nrbf/ArrayObject.h"
#include "stagedata/nrbf/ClassLayout.h"
#include "stagedata/nrbf/ClassObject.h"
#include "stagedata/nrbf/Errors.h"
#include "stagedata/nrbf/Writer.h"

namespace {

using nrbf::ArrayKind;
using nrbf::FormatError;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;

// These strings are stored in the files and compared exactly when reading, so changing one makes
// existing files of that class unreadable.
constexpr const char* kV3 = "TovDataHandler_V3";
constexpr const char* kV2 = "TovDataHandler_V2";
constexpr const char* kV1 = "TovDataHandler";
constexpr const char* kV0 = "TovDataManager";
constexpr const char* kCellV2 = "TovUnit+TovUnitInfo_ToSave_V2";
constexpr const char* kCellV1 = "TovUnit+TovUnitInfo_ToSave";
constexpr const char* kCellV0 = "TovUnit+TovUnitInfo";
constexpr const char* kCamera = "TovCameraInfo_ToSave";
constexpr const char* kUnitType = "eUnitType";
constexpr const char* kUnitColor = "eUnitColor";
constexpr const char* kUnitDirection = "eUnitDirection";
constexpr const char* kBlendType = "eBlendType";
constexpr const char* kCameraMode = "eCameraMode";

// .NET writes a two-dimensional array type as the element name with [,] and a one-dimensional one
// with [].
std::string BoardClass(const char* cell) { return std::string(cell) + "[,]"; }
std::string ArrayClass(const char* element) { return std::string(element) + "[]"; }

// ---------------------------------------------------------------- layouts

// The layouts of one library; the classes and member order are the files'.
struct Layouts {
    explicit Layouts(std::string_view libraryName) : library(libraryName) {
        const TypeInfo boolean = TypeInfo::ofPrimitive(PrimitiveType::Boolean);
        const TypeInfo single = TypeInfo::ofPrimitive(PrimitiveType::Single);
        // The lambda reads the library member, so that member has to be set before this body runs;
        // the initialiser list does so.
        auto cls = [this](std::string name) { return TypeInfo::ofClass(std::move(name), library); };
        std::vector<nrbf::MemberInfo> five = {{"UnitType", cls(kUnitType)},
                                              {"UnitColor", cls(kUnitColor)},
                                              {"UnitDirection", cls(kUnitDirection)},
                                              {"IsMovable", boolean},
                                              {"IsRotatable", boolean}};
        // Two of the cell formats have the same eight members and differ only in class name;
        // kCellV1 stops at the first five.
        std::vector<nrbf::MemberInfo> eight = five;
        eight.push_back({"BlendType", cls(kBlendType)});
        eight.push_back({"RayDirs", cls(ArrayClass(kUnitDirection))});
        eight.push_back({"MultipleColors", cls(ArrayClass(kUnitColor))});
        cellV2 = nrbf::ClassLayout::make(kCellV2, eight, library);
        cellV1 = nrbf::ClassLayout::make(kCellV1, five, library);
        cellV0 = nrbf::ClassLayout::make(kCellV0, eight, library);
        camera = nrbf::ClassLayout::make(kCamera,
                                         {{"CameraMode", cls(kCameraMode)},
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
        v3 = nrbf::ClassLayout::make(
            kV3, {{"SavedGridInfo", cls(BoardClass(kCellV2))}, {"CameraInfo", cls(kCamera)}}, library);
        v2 = nrbf::ClassLayout::make(kV2, {{"SavedGridInfo", cls(BoardClass(kCellV2))}}, library);
        v1 = nrbf::ClassLayout::make(kV1, {{"SavedGridInfo", cls(BoardClass(kCellV1))}}, library);
        v0 = nrbf::ClassLayout::make(kV0, {{"GridInfo", cls(BoardClass(kCellV0))}}, library);
    }

    std::string library;
    std::shared_ptr<const nrbf::ClassLayout> cellV2, cellV1, cellV0, camera, v3, v2, v1, v0;
};

// ---------------------------------------------------------------- writing

class GraphBuilder {
public:
    // Good for one Build, which moves the graph out. The objects made on the way belong to that
    // graph, and the helpers pass references to them around.
    explicit GraphBuilder(std::string_view library) : layouts_(library) {}

    nrbf::Graph Build(const TovStageObject& stage) {
        // The type held by the variant selects the Root overload, and with it the layout and the
        // board's cell class.
        std::visit([this](const auto& handler) { graph_.setRoot(Root(handler)); }, stage);
        return std::move(graph_);
    }

private:
    nrbf::ClassObject& Root(const TovDataHandler_V3& handler) {
        auto& root = graph_.addClass(layouts_.v3);
        root.set("SavedGridInfo", Board(handler.SavedGridInfo, kCellV2));
        root.set("CameraInfo", Camera(handler.CameraInfo));
        return root;
    }
    nrbf::ClassObject& Root(const TovDataHandler_V2& handler) {
        auto& root = graph_.addClass(layouts_.v2);
        root.set("SavedGridInfo", Board(handler.SavedGridInfo, kCellV2));
        return root;
    }
    nrbf::ClassObject& Root(const TovDataHandler& handler) {
        auto& root = graph_.addClass(layouts_.v1);
        root.set("SavedGridInfo", Board(handler.SavedGridInfo, kCellV1));
        return root;
    }
    nrbf::ClassObject& Root(const TovDataManager& handler) {
        auto& root = graph_.addClass(layouts_.v0);
        root.set("GridInfo", Board(handler.GridInfo, kCellV0));
        return root;
    }

    template <class Cell>
    nrbf::Value Board(const std::optional<TovStageBoard<Cell>>& board, const char* cellClass) {
        // A missing board is written as a null member. ReadBoard refuses such a file, so this
        // stage can be written but not read back.
        if (!board) return {};
        auto& array = graph_.addArray(ArrayKind::Rectangular, {board->SizeX(), board->SizeY()},
                                      TypeInfo::ofClass(cellClass, layouts_.library));
        // Cells are created in scan order (y outer) but the array is ordered
        // x outer: gather, sort once and append, instead of inserting each
        // into the middle (quadratic on big boards).
        std::vector<std::pair<std::int32_t, nrbf::Value>> items;
        // The key is the item's position with y running fastest: with SizeY 4, cell (1, 2) becomes
        // 1 * 4 + 2 = 6. ReadBoard undoes it by division. Only placed cells are added; empty ones
        // get no item.
        for (const auto& placed : board->Cells())
            items.emplace_back(static_cast<std::int32_t>(placed.x) * board->SizeY() + placed.y, Cell_(placed.cell));
        // Only the index is compared; the values take no part in the ordering.
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [index, value] : items) array.append(index, std::move(value));
        return array;
    }

    template <class Record>
    void Scalars(nrbf::ClassObject& object, const Record& record) {
        object.set("UnitType", Enum(kUnitType, record.UnitType));
        object.set("UnitColor", Enum(kUnitColor, record.UnitColor));
        object.set("UnitDirection", Enum(kUnitDirection, record.UnitDirection));
        object.set("IsMovable", record.IsMovable);
        object.set("IsRotatable", record.IsRotatable);
    }
    template <class Record>
    void Rest(nrbf::ClassObject& object, const Record& record) {
        object.set("BlendType", Enum(kBlendType, record.BlendType));
        object.set("RayDirs", EnumArray(kUnitDirection, record.RayDirs));
        object.set("MultipleColors", EnumArray(kUnitColor, record.MultipleColors));
    }

    // Overloads chosen by record type, so Board can stay one template for all formats. The name
    // carries an underscore because Cell is Board's template parameter.
    nrbf::ClassObject& Cell_(const TovUnitInfo_ToSave_V2& record) {
        auto& object = graph_.addClass(layouts_.cellV2);
        Scalars(object, record);
        Rest(object, record);
        return object;
    }
    nrbf::ClassObject& Cell_(const TovUnitInfo_ToSave& record) {
        auto& object = graph_.addClass(layouts_.cellV1);
        Scalars(object, record);
        return object;
    }
    nrbf::ClassObject& Cell_(const TovUnitInfo& record) {
        auto& object = graph_.addClass(layouts_.cellV0);
        Scalars(object, record);
        Rest(object, record);
        return object;
    }

    nrbf::ClassObject& Camera(const TovCameraInfo_ToSave& camera) {
        auto& object = graph_.addClass(layouts_.camera);
        object.set("CameraMode", Enum(kCameraMode, camera.CameraMode));
        object.set("PosX", camera.PosX);
        object.set("PosY", camera.PosY);
        object.set("PosZ", camera.PosZ);
        object.set("RotW", camera.RotW);
        object.set("RotX", camera.RotX);
        object.set("RotY", camera.RotY);
        object.set("RotZ", camera.RotZ);
        object.set("IsOrthographic", camera.IsOrthographic);
        object.set("OrthographicSize", camera.OrthographicSize);
        return object;
    }

    template <class E>
    nrbf::ClassObject& Enum(const char* name, E value) {
        return graph_.addEnum(name, static_cast<int32_t>(value), layouts_.library);
    }
    template <class E, size_t N>
    nrbf::ArrayObject& EnumArray(const char* name, const std::array<E, N>& values) {
        // The array's length comes from the record's own std::array type, so written files always
        // carry full-length ray arrays, whatever length the file once read had.
        auto& array = graph_.addArray(ArrayKind::Single, {static_cast<int32_t>(N)},
                                      TypeInfo::ofClass(name, layouts_.library));
        for (size_t i = 0; i < N; ++i) array.set(static_cast<int32_t>(i), Enum(name, values[i]));
        return array;
    }

    Layouts layouts_;
    nrbf::Graph graph_;
};

// ---------------------------------------------------------------- reading

std::string Describe(const nrbf::ClassObject& object) { return nrbf::shown(object.name()) + nrbf::atRecord(object); }

// A class must carry exactly the game's members: a missing one cannot be
// filled and an unknown one means a format this game does not know.
void RequireMembers(const nrbf::ClassObject& object, const nrbf::ClassLayout& expected) {
    // Compares names only, in both directions, so a different member order is accepted here. Types
    // are not looked at; a wrong one is found when the member is read. Missing members are
    // reported before unknown ones.
    for (const auto& member : expected.members())
        if (!object.layout().indexOf(member.name))
            throw FormatError(Describe(object) + " has no member " + nrbf::shown(member.name));
    for (const auto& member : object.layout().members())
        if (!expected.indexOf(member.name))
            throw FormatError(Describe(object) + " has an unknown member " + nrbf::shown(member.name));
}

// The enumeration value held by `value`, when it is one of `enumName`; the
// accessors of nrbf check the same but build their messages up front, which
// costs more than the whole conversion on a well-formed stage.
std::optional<int32_t> PlainEnum(const nrbf::Value& value, std::string_view enumName) {
    // An enumeration value is a value type object with a single int32 field named value__. The
    // size test has to come before members()[0] is touched. A null, another class or another
    // underlying integer type gives nullopt, and the caller then turns to the nrbf accessor.
    const auto* object = dynamic_cast<const nrbf::ClassObject*>(value.object());
    if (!object || !object->isValueType() || object->values().size() != 1 || object->name() != enumName ||
        object->layout().members()[0].name != "value__")
        return std::nullopt;
    const nrbf::Primitive* primitive = object->valueAt(0).primitive();
    const int32_t* number = primitive ? std::get_if<int32_t>(primitive) : nullptr;
    return number ? std::optional<int32_t>(*number) : std::nullopt;
}

// Member `member` as a value of `enumName`; FormatError (from nrbf, with its
// message) for anything else.
int32_t EnumMember(const nrbf::ClassObject& o, const char* member, const char* enumName) {
    // A member that is absent or not a plain value falls through to the nrbf accessor, so that its
    // message is used.
    if (const auto index = o.layout().indexOf(member))
        if (const auto value = PlainEnum(o.valueAt(*index), enumName)) return *value;
    return o.getEnum(member, enumName);
}

// A primitive member of exactly type T, by the same fast path.
template <class T>
T PrimitiveMember(const nrbf::ClassObject& o, const char* member) {
    // get_if matches the exact type, so an int32 stored in a bool member is not converted but goes
    // on to the accessor below.
    if (const auto index = o.layout().indexOf(member))
        if (const nrbf::Primitive* primitive = o.valueAt(*index).primitive())
            if (const T* value = std::get_if<T>(primitive)) return *value;
    return o.get<T>(member);
}

// An array member (null for null), by the same fast path.
const nrbf::ArrayObject* ArrayMember(const nrbf::ClassObject& o, const char* member) {
    if (const auto index = o.layout().indexOf(member)) {
        const nrbf::Value& value = o.valueAt(*index);
        // Null is told apart from a wrong type here: null is an answer the caller judges, while a
        // non-array goes on to getArray.
        if (value.isNull()) return nullptr;
        if (const auto* array = dynamic_cast<const nrbf::ArrayObject*>(value.object())) return array;
    }
    return o.getArray(member);
}

// `where` names the value in the message; it is only built for a bad value.
template <class E, class Where>
E CheckedEnum(int32_t value, int32_t count, const Where& where, const char* enumName) {
    // Valid values run from 0 to count - 1: with a count of 8, 7 passes, while 8 and -1 are
    // refused. Checking before the cast keeps unknown enumerators out of the records.
    if (value < 0 || value >= count)
        throw FormatError(where() + ": " + std::to_string(value) + " is not a value of " + enumName);
    return static_cast<E>(value);
}

// A new enumerator needs its count raised too, or files using it are refused.
constexpr int32_t kDirectionCount = 8;  // None .. Check2
constexpr int32_t kBlendTypeCount = 5;  // Middle .. OilPaints

auto MemberName(const nrbf::ClassObject& o, const char* member) {
    // Captures the object by reference, so the result is meant for use within the same call, as
    // ReadScalars and ReadBlend do, and not to be stored.
    return [&o, member] { return o.where(member); };
}
auto ItemName(const nrbf::ArrayObject& array, int32_t index) {
    return [&array, index] { return array.where(index); };
}

template <class Where>
eUnitColor ReadColor(int32_t value, const Where& where) {
    return CheckedEnum<eUnitColor>(value, kUnitColorCount, where, kUnitColor);
}
template <class Where>
eUnitDirection ReadDirection(int32_t value, const Where& where) {
    return CheckedEnum<eUnitDirection>(value, kDirectionCount, where, kUnitDirection);
}

template <class Record>
void ReadScalars(const nrbf::ClassObject& o, Record& record) {
    // The value is read first and range-checked second, so a wrong type and a wrong number give
    // different messages.
    record.UnitType = CheckedEnum<eUnitType>(EnumMember(o, "UnitType", kUnitType), kUnitTypeCount,
                                             MemberName(o, "UnitType"), kUnitType);
    record.UnitColor = ReadColor(EnumMember(o, "UnitColor", kUnitColor), MemberName(o, "UnitColor"));
    record.UnitDirection =
        ReadDirection(EnumMember(o, "UnitDirection", kUnitDirection), MemberName(o, "UnitDirection"));
    record.IsMovable = PrimitiveMember<bool>(o, "IsMovable");
    record.IsRotatable = PrimitiveMember<bool>(o, "IsRotatable");
}

// A one-dimensional enumeration array; null when the member is null.
const nrbf::ArrayObject* EnumArray(const nrbf::ClassObject& o, const char* member, const char* enumName) {
    // Checks the shape alone. The element type is not compared here; each item is checked when
    // EnumItem reads it.
    const nrbf::ArrayObject* array = ArrayMember(o, member);
    if (!array) return nullptr;
    if (array->kind() != ArrayKind::Single || array->rank() != 1)
        throw FormatError(o.where(member) + ": expected a one-dimensional " + ArrayClass(enumName));
    return array;
}

// Item `index` of an enumeration array; a null item is invalid.
int32_t EnumItem(const nrbf::ArrayObject& array, int32_t index, const char* enumName) {
    const nrbf::Value& value = array.at(index);
    // Null is caught first because PlainEnum would treat it like any other mismatch and the
    // message would not say that the item is null.
    if (value.isNull()) throw FormatError(array.where(index) + " is null, expected " + enumName);
    if (const auto plain = PlainEnum(value, enumName)) return *plain;
    return value.asEnum(array.where(index), enumName);
}

// The copy into a unit covers the first RayDirs.Length entries of both
// arrays; a unit holds four, so `needsFour` (the oldest format, whose record
// is the unit's own description) needs at least four of each.
template <class Record>
void ReadRays(const nrbf::ClassObject& o, Record& record, bool needsFour) {
    const nrbf::ArrayObject* dirs = EnumArray(o, "RayDirs", kUnitDirection);
    const nrbf::ArrayObject* colors = EnumArray(o, "MultipleColors", kUnitColor);
    if (!dirs) throw FormatError(o.where("RayDirs") + " is null");
    const int32_t dirCount = dirs->size();
    // A null MultipleColors counts as no colours. That passes only when RayDirs is empty as well
    // and needsFour is false.
    const int32_t colorCount = colors ? colors->size() : 0;
    int32_t used = dirCount;
    // With needsFour, lengths 6 and 4 pass and the first four entries are used, while 4 and 3 are
    // refused. Without it, 2 directions and 4 colours pass and two entries are copied, 5
    // directions are too many, and 3 directions with 2 colours are refused.
    if (needsFour) {
        if (dirCount < 4 || colorCount < 4)
            throw FormatError(Describe(o) + ": RayDirs and MultipleColors need 4 entries, found " +
                              std::to_string(dirCount) + " and " + std::to_string(colorCount));
        used = 4;
    } else {
        if (dirCount > 4)
            throw FormatError(o.where("RayDirs") + ": " + std::to_string(dirCount) +
                              " ray directions, a unit holds at most 4");
        if (colorCount < dirCount)
            throw FormatError(o.where("MultipleColors") + ": " + std::to_string(colorCount) +
                              " colours for " + std::to_string(dirCount) + " ray directions");
    }
    // Colours are dereferenced only inside the loop: if it runs at all, the checks above have
    // shown at least `used` colours, so the pointer is not null. Entries past `used` keep whatever
    // the record was constructed with.
    for (int32_t i = 0; i < used; ++i) {
        record.RayDirs[static_cast<size_t>(i)] =
            ReadDirection(EnumItem(*dirs, i, kUnitDirection), ItemName(*dirs, i));
        record.MultipleColors[static_cast<size_t>(i)] =
            ReadColor(EnumItem(*colors, i, kUnitColor), ItemName(*colors, i));
    }
}

template <class Record>
void ReadBlend(const nrbf::ClassObject& o, Record& record) {
    record.BlendType = CheckedEnum<eBlendType>(EnumMember(o, "BlendType", kBlendType), kBlendTypeCount,
                                               MemberName(o, "BlendType"), kBlendType);
}

// One overload per cell record type lets ReadBoard stay generic. Each checks the member names
// first, so the reads that follow fail only on values, not on absent members. The layouts are held
// by reference and must outlive the reader.
struct CellReader {
    const Layouts& layouts;

    void Read(const nrbf::ClassObject& o, TovUnitInfo_ToSave_V2& record) const {
        RequireMembers(o, *layouts.cellV2);
        ReadScalars(o, record);
        ReadBlend(o, record);
        ReadRays(o, record, false);
    }
    void Read(const nrbf::ClassObject& o, TovUnitInfo_ToSave& record) const {
        RequireMembers(o, *layouts.cellV1);
        ReadScalars(o, record);
    }
    void Read(const nrbf::ClassObject& o, TovUnitInfo& record) const {
        RequireMembers(o, *layouts.cellV0);
        ReadScalars(o, record);
        ReadBlend(o, record);
        // Only this format asks for four entries of each array.
        ReadRays(o, record, true);
    }
};

bool IsEmptyCellRecord(const nrbf::ClassObject& o) {
    // A record without UnitType is not treated as empty, so it goes to the full read, which
    // reports the missing member. A UnitType of the wrong type throws from here, and ReadBoard's
    // outer handler adds the cell's position.
    return o.layout().indexOf("UnitType") && EnumMember(o, "UnitType", kUnitType) == static_cast<int32_t>(eUnitType::None);
}

template <class Cell>
TovStageBoard<Cell> ReadBoard(const nrbf::ClassObject& root, const char* member, const char* cellClass,
                              const Layouts& layouts) {
    const nrbf::ArrayObject* array = root.getArray(member);
    if (!array) throw FormatError(root.where(member) + " is null: the stage holds no board");
    // An array that lists no lower bounds passes too, since all_of is true for an empty range.
    const bool zeroBased = std::all_of(array->lowerBounds().begin(), array->lowerBounds().end(),
                                       [](int32_t b) { return b == 0; });
    if (!nrbf::isRectangular(array->kind()) || array->rank() != 2 || !zeroBased)
        throw FormatError(root.where(member) + ": expected a two-dimensional " + BoardClass(cellClass) +
                          " counted from 0");
    // Checked once for the whole array, before any cell is read, so a board of another format's
    // cells is refused even when it has no items.
    const TypeInfo& element = array->elementType();
    if (element.binaryType != nrbf::BinaryType::Class || element.className != cellClass)
        throw FormatError(root.where(member) + ": expected cells of class " + cellClass + ", found " +
                          element.displayName());
    TovStageBoard<Cell> board(array->lengths()[0], array->lengths()[1]);
    const CellReader reader{layouts};
    for (const auto& entry : array->entries()) {
        // Reverses the index made when writing: with SizeY 4, item 6 is x = 6 / 4 = 1 and y = 6 %
        // 4 = 2.
        const int32_t x = entry.index / board.SizeY();
        const int32_t y = entry.index % board.SizeY();
        try {
            const auto* object = dynamic_cast<const nrbf::ClassObject*>(entry.value.object());
            // The name is compared directly first; asClass, with a location text that costs a
            // string to build, is asked only when that fails.
            if (!object || object->name() != cellClass) object = entry.value.asClass(array->where(entry.index), cellClass);
            Cell cell;
            if (IsEmptyCellRecord(*object)) {
                // A record of kind None stands for an empty cell whatever else
                // it holds: kept as found when it reads, else as a bare None.
                try {
                    reader.Read(*object, cell);
                } catch (const FormatError&) {
                    // The failed read may already have filled some fields, so the record is
                    // rebuilt from scratch. For example, a None cell with BlendType 9 throws in
                    // ReadBlend, after its scalars were stored.
                    cell = Cell{};
                }
                // Set in both cases, so the result does not depend on which kind a
                // default-constructed cell has.
                cell.UnitType = eUnitType::None;
            } else {
                reader.Read(*object, cell);
            }
            // Reached only after a successful read, so a cell that throws never gets onto the
            // board.
            board.Set(x, y, std::move(cell));
        } catch (const FormatError& e) {
            const std::string message = "cell (" + std::to_string(x) + ", " + std::to_string(y) + "): " + e.what();
            // The byte offset, when the original error has one, is carried over into the new
            // exception; otherwise wrapping the message would lose it.
            if (e.offset()) throw FormatError(message, *e.offset());
            throw FormatError(message);
        }
    }
    return board;
}

TovCameraInfo_ToSave ReadCamera(const nrbf::ClassObject& root, const Layouts& layouts) {
    const nrbf::ClassObject* o = root.getClass("CameraInfo", kCamera);
    if (!o) throw FormatError(root.where("CameraInfo") + " is null: the stage holds no camera");
    // After this check a failure below can only mean a member of the wrong type. The floats are
    // taken as they are, without a range check.
    RequireMembers(*o, *layouts.camera);
    TovCameraInfo_ToSave camera;
    // Kept as found (readers ignore it), so a rewrite does not change it.
    camera.CameraMode = static_cast<eCameraMode>(EnumMember(*o, "CameraMode", kCameraMode));
    camera.PosX = PrimitiveMember<float>(*o, "PosX");
    camera.PosY = PrimitiveMember<float>(*o, "PosY");
    camera.PosZ = PrimitiveMember<float>(*o, "PosZ");
    camera.RotW = PrimitiveMember<float>(*o, "RotW");
    camera.RotX = PrimitiveMember<float>(*o, "RotX");
    camera.RotY = PrimitiveMember<float>(*o, "RotY");
    camera.RotZ = PrimitiveMember<float>(*o, "RotZ");
    camera.IsOrthographic = PrimitiveMember<bool>(*o, "IsOrthographic");
    camera.OrthographicSize = PrimitiveMember<float>(*o, "OrthographicSize");
    return camera;
}

// Layout checks only look at member names, so any library will do.
const Layouts& ReadLayouts() {
    // Built on first use and kept for the rest of the program; initialisation of a local static is
    // thread-safe. FromGraphAs can therefore hold plain references to it.
    static const Layouts layouts(nrbf::kGameLibrary);
    return layouts;
}

const nrbf::ClassObject& Root(const nrbf::Graph& graph, const char* className) {
    const nrbf::ClassObject& root = graph.rootClass(className);
    // A root whose class name fits is still refused when it is stored as a value type, since the
    // stage formats have an ordinary object there.
    if (root.isValueType()) throw FormatError("the root object " + Describe(root) + " is a value type");
    return root;
}

}  // namespace

template <>
TovDataHandler_V3 StageRecords::FromGraphAs<TovDataHandler_V3>(const nrbf::Graph& graph) {
    const Layouts& layouts = ReadLayouts();
    const nrbf::ClassObject& root = Root(graph, kV3);
    // Precedes the reads so that a root with extra or missing members is refused before any cell
    // is converted. The board is read before the camera, so a file with faults in both reports the
    // board's.
    RequireMembers(root, *layouts.v3);
    TovDataHandler_V3 handler;
    handler.SavedGridInfo = ReadBoard<TovUnitInfo_ToSave_V2>(root, "SavedGridInfo", kCellV2, layouts);
    handler.CameraInfo = ReadCamera(root, layouts);
    return handler;
}

template <>
TovDataHandler_V2 StageRecords::FromGraphAs<TovDataHandler_V2>(const nrbf::Graph& graph) {
    const Layouts& layouts = ReadLayouts();
    const nrbf::ClassObject& root = Root(graph, kV2);
    // The cells are those of the V3 format; the root differs in having no camera, and a CameraInfo
    // member found here is refused as unknown.
    RequireMembers(root, *layouts.v2);
    TovDataHandler_V2 handler;
    handler.SavedGridInfo = ReadBoard<TovUnitInfo_ToSave_V2>(root, "SavedGridInfo", kCellV2, layouts);
    return handler;
}

template <>
TovDataHandler StageRecords::FromGraphAs<TovDataHandler>(const nrbf::Graph& graph) {
    const Layouts& layouts = ReadLayouts();
    const nrbf::ClassObject& root = Root(graph, kV1);
    RequireMembers(root, *layouts.v1);
    TovDataHandler handler;
    // The cell type chosen here selects the five-member check, so a cell that carries ray members
    // is refused.
    handler.SavedGridInfo = ReadBoard<TovUnitInfo_ToSave>(root, "SavedGridInfo", kCellV1, layouts);
    return handler;
}

template <>
TovDataManager StageRecords::FromGraphAs<TovDataManager>(const nrbf::Graph& graph) {
    const Layouts& layouts = ReadLayouts();
    const nrbf::ClassObject& root = Root(graph, kV0);
    RequireMembers(root, *layouts.v0);
    TovDataManager handler;
    // The board sits under another member name in this format, and its cell type brings in the
    // rule of four rays per cell.
    handler.GridInfo = ReadBoard<TovUnitInfo>(root, "GridInfo", kCellV0, layouts);
    return handler;
}

std::string_view StageRecords::RootClassName(const TovStageObject& stage) {
    // Indexed by the variant's alternative, so this order must follow TovStageObject: index 0 is
    // kV3 and index 3 is kV0.
    static constexpr const char* names[] = {kV3, kV2, kV1, kV0};
    return names[stage.index()];
}

nrbf::Graph StageRecords::ToGraph(const TovStageObject& stage, std::string_view library) {
    // Each call gets its own builder, because Build empties the graph it made.
    return GraphBuilder(library).Build(stage);
}

TovStageObject StageRecords::FromGraph(const nrbf::Graph& graph) {
    // A graph whose root is not a class object gives a null pointer here, matches no format and
    // ends in the second of the two messages below.
    const auto* root = dynamic_cast<const nrbf::ClassObject*>(graph.root());
    const std::string name = root ? root->name() : std::string();
    // Whole names are compared, which matters because kV1 is a prefix of kV2 and kV3.
    if (name == kV3) return FromGraphAs<TovDataHandler_V3>(graph);
    if (name == kV2) return FromGraphAs<TovDataHandler_V2>(graph);
    if (name == kV1) return FromGraphAs<TovDataHandler>(graph);
    if (name == kV0) return FromGraphAs<TovDataManager>(graph);
    throw FormatError(root ? "the root object is of class " + nrbf::shown(name) + ", which is no stage format"
                           : std::string("the root object is not a stage"));
}

std::vector<uint8_t> StageRecords::Encode(const TovStageObject& stage, std::string_view library) {
    // nullopt is not an error but a hand-over: the generic writer then either produces the bytes
    // or throws with the reason. The move avoids copying the whole file out of the optional.
    if (auto bytes = EncodeDirect(stage, library)) return std::move(*bytes);
    return EncodeGeneric(stage, library);
}

TovStageObject StageRecords::Decode(std::span<const uint8_t> bytes) {
    // A damaged file is therefore parsed twice, and the exception the caller sees comes from the
    // generic path.
    if (auto stage = DecodeDirect(bytes)) return std::move(*stage);
    return DecodeGeneric(bytes);
}

std::optional<TovStageObject> StageRecords::DecodeDirect(std::span<const uint8_t> bytes) {
    return StageFileReader::Read(bytes);
}

// The graph is a temporary that lasts until FromGraph returns; the records hold values of their
// own and do not point into it.
TovStageObject StageRecords::DecodeGeneric(std::span<const uint8_t> bytes) { return FromGraph(ReadGraph(bytes)); }

std::optional<std::vector<uint8_t>> StageRecords::EncodeDirect(const TovStageObject& stage, std::string_view library) {
    return StageFileWriter::Write(stage, library);
}

std::vector<uint8_t> StageRecords::EncodeGeneric(const TovStageObject& stage, std::string_view library) {
    // Uses the same size limit as the direct writer, so both paths refuse the same oversized
    // files.
    return nrbf::write(ToGraph(stage, library), {.library = std::string(library), .maxBytes = kMaxStageFileBytes});
}

nrbf::Graph StageRecords::ReadGraph(std::span<const uint8_t> bytes) {
    // The reader gets a pointer to the set, which stays valid because ClassNames returns a static.
    return nrbf::read(bytes, {.allowedClasses = &ClassNames()});
}

const nrbf::ClassNameSet& StageRecords::ClassNames() {
    // Filled once by the lambda and constant afterwards. A new format must add its root, cell and
    // array names here as well as to Layouts, since this set is what ReadGraph allows.
    static const nrbf::ClassNameSet names = [] {
        nrbf::ClassNameSet set = {kV3,        kV2,           kV1,      kV0,        kCellV2,      kCellV1,
                                  kCellV0,    kCamera,       kUnitType, kUnitColor, kUnitDirection, kBlendType,
                                  kCameraMode};
        // Array types have names of their own in the stream, as the declared types of the board
        // and ray members, so they are listed beside their element classes.
        for (const char* cell : {kCellV2, kCellV1, kCellV0}) set.insert(BoardClass(cell));
        set.insert(ArrayClass(kUnitColor));
        set.insert(ArrayClass(kUnitDirection));
        return set;
    }();
    return names;
}
