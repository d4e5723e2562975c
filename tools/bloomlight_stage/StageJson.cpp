/*
 * Converts stages to JSON and back. Writing visits the stage variant, turns its board into a size
 * and a list of cells, and adds the camera for the one format that has it. Reading checks the root
 * keys and the format first, because the format decides which cell class the shared board template
 * is built with. Enumerations go through small name tables used in both directions, and a path
 * such as "cells[3].RayDirs[2]" is passed down so that an error can name its place.
 */
#include "tools/bloomlight_stage/StageJson.h"

#include <set>
#include <string>
#include <type_traits>
#include <utility>

#include "stagedata/TovStageBoard.h"

namespace stagetool {
namespace {

using json::Value;

// An empty parent path gives the bare key, without a leading dot.
std::string Join(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
}

std::string Index(std::string_view path, size_t i) { return std::string(path) + "[" + std::to_string(i) + "]"; }

// Ends every rejection made in this code: the message is the path, a space, then `what`, so `what`
// has to read on from the path. The position is added only when the value carries a line number
// above 0.
[[noreturn]] void Fail(const Value& v, std::string_view path, const std::string& what) {
    std::string message = std::string(path) + " " + what;
    if (v.line > 0) message += " (JSON line " + std::to_string(v.line) + ", column " + std::to_string(v.column) + ")";
    throw json::Error(message);
}

// ---------------------------------------------------------------- enumerations

// The values a stage file may hold (what the stage reader accepts): the
// count members (CountMax, Max) are not values of a cell.
struct EnumNames {
    const char* enumName;
    int32_t count;                 // values 0 .. count - 1, each with a name
    const char* (*name)(int32_t);  // the value's name
};

// CountMax serves as the count, so the accepted numbers end one below it. The lambda captures
// nothing, which lets it convert to the plain function pointer in the table.
const EnumNames kUnitTypes{"eUnitType", static_cast<int32_t>(eUnitType::CountMax),
                           [](int32_t v) { return UnitTypeName(static_cast<eUnitType>(v)); }};
const EnumNames kUnitColors{"eUnitColor", static_cast<int32_t>(eUnitColor::Max),
                            [](int32_t v) { return UnitColorName(static_cast<eUnitColor>(v)); }};
// Check2 is itself an accepted value, hence the + 1; the blend types below are counted the same
// way from OilPaints.
const EnumNames kUnitDirections{"eUnitDirection", static_cast<int32_t>(eUnitDirection::Check2) + 1,
                                [](int32_t v) { return UnitDirectionName(static_cast<eUnitDirection>(v)); }};
const EnumNames kBlendTypes{"eBlendType", static_cast<int32_t>(eBlendType::OilPaints) + 1,
                            [](int32_t v) { return BlendTypeName(static_cast<eBlendType>(v)); }};
// Unlike the colours, Max counts as a named value here, so the table runs one past it.
const EnumNames kCameraModes{"eCameraMode", static_cast<int32_t>(eCameraMode::Max) + 1,
                             [](int32_t v) { return CameraModeName(static_cast<eCameraMode>(v)); }};

// The range is tested before the name is looked up, and a null name also falls back to the number,
// so a stage with odd values can still be printed.
Value EnumValue(const EnumNames& names, int32_t v) {
    if (v >= 0 && v < names.count)
        if (const char* name = names.name(v)) return Value::String(name);
    return Value::Int(v);
}

// Relies on every value below `count` having a name: a null pointer must not be appended to a
// string. The name search in EnumFromJson needs the same.
std::string NameList(const EnumNames& names) {
    std::string list;
    for (int32_t i = 0; i < names.count; ++i) {
        if (i > 0) list += ", ";
        list += names.name(i);
    }
    return list;
}

// Strings must match a name exactly; a quoted number such as "3" is looked up as a name and not
// read as a number. `anyNumber` lifts the range test for numbers only, so an unknown name still
// fails.
int32_t EnumFromJson(const EnumNames& names, const Value& v, std::string_view path, bool anyNumber) {
    if (v.isString()) {
        for (int32_t i = 0; i < names.count; ++i)
            if (v.text() == names.name(i)) return i;
        Fail(v, path,
             "names no " + std::string(names.enumName) + " value: " + json::Quoted(v.text()) + " (one of " +
                 NameList(names) + ")");
    }
    if (!v.isNumber())
        Fail(v, path,
             "must be an " + std::string(names.enumName) + " name or number, not " +
                 std::string(json::KindName(v.kind())));
    const int32_t n = json::ToInt32(v, path);
    if (!anyNumber && (n < 0 || n >= names.count))
        Fail(v, path,
             "is no " + std::string(names.enumName) + " value: " + std::to_string(n) + " (0 to " +
                 std::to_string(names.count - 1) + ")");
    return n;
}

// The element type picks the EnumToJson overload, so one template serves directions and colours.
template <class E>
Value ArrayOf(const std::array<E, 4>& items) {
    Value array = Value::Array();
    for (const E& item : items) array.push(EnumToJson(item));
    return array;
}

// The caller names E, and the parser is deduced. Fewer or more than 4 items is an error, not a
// partial fill, and each item's path carries its index, as in "RayDirs[2]".
template <class E, class Parse>
std::array<E, 4> ArrayFromJson(const Value& v, std::string_view path, Parse parse) {
    json::ExpectArray(v, path);
    if (v.items().size() != 4) Fail(v, path, "must have 4 items, not " + std::to_string(v.items().size()));
    std::array<E, 4> items{};
    for (size_t i = 0; i < 4; ++i) items[i] = parse(v.items()[i], Index(path, i));
    return items;
}

// ---------------------------------------------------------------- cells

// The members of each cell class, in declaration order.
constexpr std::string_view kFiveMembers[] = {"UnitType", "UnitColor", "UnitDirection", "IsMovable", "IsRotatable"};
constexpr std::string_view kEightMembers[] = {"UnitType",    "UnitColor", "UnitDirection", "IsMovable",
                                              "IsRotatable", "BlendType", "RayDirs",       "MultipleColors"};

// Every cell class other than TovUnitInfo_ToSave is treated as having all eight members, so a new
// class with fewer would need its own case here.
template <class Cell>
constexpr bool kHasFiveMembers = std::is_same_v<Cell, TovUnitInfo_ToSave>;

// Used for error messages. "x, y" comes first because a cell object holds them beside the members,
// although they are board coordinates and not part of the record.
template <class Cell>
std::string MemberList() {
    std::string list = "x, y";
    if constexpr (kHasFiveMembers<Cell>)
        for (std::string_view m : kFiveMembers) list += ", " + std::string(m);
    else
        for (std::string_view m : kEightMembers) list += ", " + std::string(m);
    return list;
}

template <class Cell>
void AppendMembers(Value& object, const Cell& cell) {
    object.set("UnitType", EnumToJson(cell.UnitType));
    object.set("UnitColor", EnumToJson(cell.UnitColor));
    object.set("UnitDirection", EnumToJson(cell.UnitDirection));
    object.set("IsMovable", Value::Bool(cell.IsMovable));
    object.set("IsRotatable", Value::Bool(cell.IsRotatable));
    // Has to be `if constexpr`: the five-member class lacks these fields, and an ordinary `if`
    // would not compile for it.
    if constexpr (!kHasFiveMembers<Cell>) {
        object.set("BlendType", EnumToJson(cell.BlendType));
        object.set("RayDirs", ArrayOf(cell.RayDirs));
        object.set("MultipleColors", ArrayOf(cell.MultipleColors));
    }
}

// Sets one member from JSON; false when the class has no member `key`.
template <class Cell>
bool ReadMember(Cell& cell, std::string_view key, const Value& v, const std::string& path) {
    // A known key with a bad value throws from its parser, so a false result means just one thing:
    // the key is unknown. `cell` is changed only by the member that was read.
    if (key == "UnitType")
        cell.UnitType = UnitTypeFromJson(v, path);
    else if (key == "UnitColor")
        cell.UnitColor = UnitColorFromJson(v, path);
    else if (key == "UnitDirection")
        cell.UnitDirection = UnitDirectionFromJson(v, path);
    else if (key == "IsMovable")
        cell.IsMovable = json::ToBool(v, path);
    else if (key == "IsRotatable")
        cell.IsRotatable = json::ToBool(v, path);
    else if constexpr (!kHasFiveMembers<Cell>) {
        // These three keys exist only in this branch, so "BlendType" in a five-member cell is
        // reported as an unknown key and not silently dropped.
        if (key == "BlendType")
            cell.BlendType = BlendTypeFromJson(v, path);
        else if (key == "RayDirs")
            cell.RayDirs = ArrayFromJson<eUnitDirection>(v, path, UnitDirectionFromJson);
        else if (key == "MultipleColors")
            cell.MultipleColors = ArrayFromJson<eUnitColor>(v, path, UnitColorFromJson);
        else
            return false;
    } else {
        return false;
    }
    return true;
}

// The name for messages, with the outer class before the plus sign. The last branch takes whatever
// class is left, which here is TovUnitInfo.
template <class Cell>
const char* CellClassName() {
    if constexpr (std::is_same_v<Cell, TovUnitInfo_ToSave_V2>)
        return "TovUnit+TovUnitInfo_ToSave_V2";
    else if constexpr (std::is_same_v<Cell, TovUnitInfo_ToSave>)
        return "TovUnit+TovUnitInfo_ToSave";
    else
        return "TovUnit+TovUnitInfo";
}

// Sets "size" in the document itself but returns the cells for the caller to add, so that size is
// set before cells. A stage with no board gives two empty arrays.
template <class Cell>
Value BoardToJson(const std::optional<TovStageBoard<Cell>>& board, Value& document) {
    Value size = Value::Array();
    Value cells = Value::Array();
    if (board) {
        size.push(Value::Int(board->SizeX()));
        size.push(Value::Int(board->SizeY()));
        for (const auto& placed : board->Cells()) {
            Value cell = Value::Object();
            cell.set("x", Value::Int(placed.x));
            cell.set("y", Value::Int(placed.y));
            AppendMembers(cell, placed.cell);
            cells.push(std::move(cell));
        }
    }
    document.set("size", std::move(size));
    return cells;
}

struct BoardSize {
    int32_t x = 10;
    int32_t y = 10;
};

// A null pointer means the key was absent and leaves 10 x 10. When the key is present both sides
// are required.
BoardSize SizeFromJson(const Value* v) {
    BoardSize size;
    if (!v) return size;
    json::ExpectArray(*v, "size");
    if (v->items().size() != 2) Fail(*v, "size", "must be [X, Y], two integers");
    size.x = json::ToInt32(v->items()[0], "size[0]");
    size.y = json::ToInt32(v->items()[1], "size[1]");
    // Checking each side in turn lets the error point at the bad one: [10, 101] passes i = 0 and
    // fails at i = 1 with "size[1] must be 1 to 100, not 101". This runs before a board is built,
    // which bounds the board's size.
    for (size_t i = 0; i < 2; ++i) {
        const int32_t side = i == 0 ? size.x : size.y;
        if (side < 1 || side > kMaxImportBoardSide)
            Fail(v->items()[i], Index("size", i),
                 "must be 1 to " + std::to_string(kMaxImportBoardSide) + ", not " + std::to_string(side));
    }
    return size;
}

// No "cells" key gives an empty board of the requested size. Otherwise each item is checked for
// place first and members second, and the first error ends the whole read.
template <class Cell>
TovStageBoard<Cell> BoardFromJson(const Value* cells, BoardSize size) {
    TovStageBoard<Cell> board(size.x, size.y);
    if (!cells) return board;
    json::ExpectArray(*cells, "cells");
    for (size_t i = 0; i < cells->items().size(); ++i) {
        const Value& item = cells->items()[i];
        const std::string path = Index("cells", i);
        json::ExpectObject(item, path);
        const Value* x = item.find("x");
        const Value* y = item.find("y");
        if (!x || !y) Fail(item, path, "needs \"x\" and \"y\"");
        const int32_t cx = json::ToInt32(*x, path + ".x");
        const int32_t cy = json::ToInt32(*y, path + ".y");
        // The bounds test has to come before Get and Set use the coordinates.
        if (!board.Contains(cx, cy))
            Fail(item, path,
                 "lies outside the board: (" + std::to_string(cx) + ", " + std::to_string(cy) + ") on " +
                     std::to_string(size.x) + " x " + std::to_string(size.y));
        // A filled cell at this point can only come from an earlier item, since the board started
        // empty. Without the test the later item would silently replace the earlier one.
        if (board.Get(cx, cy))
            Fail(item, path, "repeats cell (" + std::to_string(cx) + ", " + std::to_string(cy) + ")");
        // Value-initialised, so members that the JSON leaves out keep a new record's values.
        Cell cell{};
        // keys() and items() run in parallel: item k is the value of key k.
        for (size_t k = 0; k < item.keys().size(); ++k) {
            const std::string& key = item.keys()[k];
            // Already consumed as the position; ReadMember knows neither and would report them as
            // unknown.
            if (key == "x" || key == "y") continue;
            if (!ReadMember(cell, key, item.items()[k], path + "." + key))
                Fail(item.items()[k], path,
                     "has an unknown key " + json::Quoted(key) + " (a " + CellClassName<Cell>() + " cell has " +
                         MemberList<Cell>() + ")");
        }
        board.Set(cx, cy, std::move(cell));
    }
    return board;
}

// The accepted root class names. The first is the default when the JSON gives no format, so the
// order matters.
constexpr std::string_view kFormats[] = {"TovDataHandler_V3", "TovDataHandler_V2", "TovDataHandler", "TovDataManager"};

}  // namespace

// ---------------------------------------------------------------- public

Value EnumToJson(eUnitType v) { return EnumValue(kUnitTypes, static_cast<int32_t>(v)); }
Value EnumToJson(eUnitColor v) { return EnumValue(kUnitColors, static_cast<int32_t>(v)); }
Value EnumToJson(eUnitDirection v) { return EnumValue(kUnitDirections, static_cast<int32_t>(v)); }
Value EnumToJson(eBlendType v) { return EnumValue(kBlendTypes, static_cast<int32_t>(v)); }
Value EnumToJson(eCameraMode v) { return EnumValue(kCameraModes, static_cast<int32_t>(v)); }

// The `false` here and in the next three readers limits numbers to the table's range, which makes
// the cast yield a listed value.
eUnitType UnitTypeFromJson(const Value& v, std::string_view path) {
    return static_cast<eUnitType>(EnumFromJson(kUnitTypes, v, path, false));
}
eUnitColor UnitColorFromJson(const Value& v, std::string_view path) {
    return static_cast<eUnitColor>(EnumFromJson(kUnitColors, v, path, false));
}
eUnitDirection UnitDirectionFromJson(const Value& v, std::string_view path) {
    return static_cast<eUnitDirection>(EnumFromJson(kUnitDirections, v, path, false));
}
eBlendType BlendTypeFromJson(const Value& v, std::string_view path) {
    return static_cast<eBlendType>(EnumFromJson(kBlendTypes, v, path, false));
}
// Passes `true`, so the result may be a number with no enumerator; EnumToJson prints such a value
// as a number again.
eCameraMode CameraModeFromJson(const Value& v, std::string_view path) {
    return static_cast<eCameraMode>(EnumFromJson(kCameraModes, v, path, true));
}

// Plain overloads over the private template, so callers need only the header's declarations.
void AppendCellMembers(Value& object, const TovUnitInfo_ToSave_V2& cell) { AppendMembers(object, cell); }
void AppendCellMembers(Value& object, const TovUnitInfo_ToSave& cell) { AppendMembers(object, cell); }
void AppendCellMembers(Value& object, const TovUnitInfo& cell) { AppendMembers(object, cell); }

Value CameraToJson(const TovCameraInfo_ToSave& c) {
    Value camera = Value::Object();
    camera.set("CameraMode", EnumToJson(c.CameraMode));
    camera.set("PosX", Value::Float(c.PosX));
    camera.set("PosY", Value::Float(c.PosY));
    camera.set("PosZ", Value::Float(c.PosZ));
    camera.set("RotW", Value::Float(c.RotW));
    camera.set("RotX", Value::Float(c.RotX));
    camera.set("RotY", Value::Float(c.RotY));
    camera.set("RotZ", Value::Float(c.RotZ));
    camera.set("IsOrthographic", Value::Bool(c.IsOrthographic));
    camera.set("OrthographicSize", Value::Float(c.OrthographicSize));
    return camera;
}

namespace {
// Maps a key to the field it fills, as a pointer into `c` that is valid only while `c` lives. Null
// means that the key names no float member, which is not yet an error: the caller decides.
float* FloatMember(TovCameraInfo_ToSave& c, std::string_view key) {
    if (key == "PosX") return &c.PosX;
    if (key == "PosY") return &c.PosY;
    if (key == "PosZ") return &c.PosZ;
    if (key == "RotW") return &c.RotW;
    if (key == "RotX") return &c.RotX;
    if (key == "RotY") return &c.RotY;
    if (key == "RotZ") return &c.RotZ;
    if (key == "OrthographicSize") return &c.OrthographicSize;
    return nullptr;
}
}  // namespace

// Starts from a new record and overwrites only the keys present, so a partial camera object is
// allowed.
TovCameraInfo_ToSave CameraFromJson(const Value& v, std::string_view path) {
    json::ExpectObject(v, path);
    TovCameraInfo_ToSave camera;
    for (size_t k = 0; k < v.keys().size(); ++k) {
        const std::string& key = v.keys()[k];
        const Value& item = v.items()[k];
        const std::string where = Join(path, key);
        // The two members that are not floats are handled first; whatever FloatMember then fails
        // to find is an unknown key.
        if (key == "CameraMode") {
            camera.CameraMode = CameraModeFromJson(item, where);
            continue;
        }
        if (key == "IsOrthographic") {
            camera.IsOrthographic = json::ToBool(item, where);
            continue;
        }
        if (float* slot = FloatMember(camera, key)) {
            *slot = json::ToFloat(item, where);
            continue;
        }
        Fail(item, path,
             "has an unknown key " + json::Quoted(key) +
                 " (a TovCameraInfo_ToSave has CameraMode, PosX, PosY, PosZ, RotW, RotX, RotY, RotZ, "
                 "IsOrthographic, OrthographicSize)");
    }
    return camera;
}

// The keys are set in the order format, size, cells, camera. The size is set inside the visit, by
// BoardToJson, which is why the lambda takes the document by reference.
Value StageToJson(const TovStageObject& stage) {
    Value document = Value::Object();
    document.set("format", Value::String(std::string(StageRecords::RootClassName(stage))));
    Value cells = std::visit(
        [&document](const auto& handler) {
            using Handler = std::decay_t<decltype(handler)>;
            // TovDataManager keeps its board under another field name than the rest. The test must
            // be made at compile time, as each handler type has only one of the two fields.
            if constexpr (std::is_same_v<Handler, TovDataManager>)
                return BoardToJson(handler.GridInfo, document);
            else
                return BoardToJson(handler.SavedGridInfo, document);
        },
        stage);
    document.set("cells", std::move(cells));
    // get_if gives null for the other formats, so they get no "camera" key at all.
    if (const auto* v3 = std::get_if<TovDataHandler_V3>(&stage)) document.set("camera", CameraToJson(v3->CameraInfo));
    return document;
}

// The root is checked in full before any board is built: first the keys, then the format, the size
// and whether a camera is allowed.
TovStageObject StageFromJson(const Value& document) {
    json::ExpectObject(document, "the stage JSON");
    static const std::set<std::string_view> kRootKeys = {"format", "size", "cells", "camera"};
    // A misspelt key would otherwise look like an absent one and quietly take its default.
    for (size_t k = 0; k < document.keys().size(); ++k)
        if (!kRootKeys.count(document.keys()[k]))
            Fail(document.items()[k], "the stage JSON",
                 "has an unknown key " + json::Quoted(document.keys()[k]) + " (keys: format, size, cells, camera)");

    std::string_view format = kFormats[0];
    if (const Value* f = document.find("format")) {
        format = json::ToString(*f, "format");
        bool known = false;
        // Once a name has matched, `known` stays true for the rest of the loop.
        for (std::string_view name : kFormats) known = known || name == format;
        if (!known)
            Fail(*f, "format",
                 "names no stage format: " + json::Quoted(format) +
                     " (TovDataHandler_V3, TovDataHandler_V2, TovDataHandler or TovDataManager)");
    }
    const BoardSize size = SizeFromJson(document.find("size"));
    const Value* cells = document.find("cells");
    const Value* camera = document.find("camera");
    // Refused and not ignored, because the other formats have nowhere to keep a camera and its
    // values would be lost.
    if (camera && format != "TovDataHandler_V3")
        Fail(*camera, "camera", "is not part of a " + std::string(format) + " stage (only TovDataHandler_V3 has one)");

    // Each branch fixes the cell class, and with it the accepted member keys. V3 and V2 share
    // TovUnitInfo_ToSave_V2 and differ here only in the camera.
    if (format == "TovDataHandler_V3") {
        TovDataHandler_V3 handler;
        handler.SavedGridInfo = BoardFromJson<TovUnitInfo_ToSave_V2>(cells, size);
        // Without the key the handler keeps the camera it was constructed with.
        if (camera) handler.CameraInfo = CameraFromJson(*camera, "camera");
        return handler;
    }
    if (format == "TovDataHandler_V2") {
        TovDataHandler_V2 handler;
        handler.SavedGridInfo = BoardFromJson<TovUnitInfo_ToSave_V2>(cells, size);
        return handler;
    }
    if (format == "TovDataHandler") {
        TovDataHandler handler;
        handler.SavedGridInfo = BoardFromJson<TovUnitInfo_ToSave>(cells, size);
        return handler;
    }
    // Only TovDataManager can reach this point, since the check above refused unknown names. A
    // format added to kFormats needs a branch before this one, or it would be built as a
    // TovDataManager.
    TovDataManager handler;
    handler.GridInfo = BoardFromJson<TovUnitInfo>(cells, size);
    return handler;
}

}  // namespace stagetool
