/*
 * Holds the byte values and class descriptions of the stage files as compile-time tables. A Known
 * value doubles as an index into kClasses, so the enumeration and the table must keep the same
 * order. The reader turns a class name from the stream into its Known value, then uses OutlineOf
 * to get the members it must find. IsRoot and IsCell depend on how the enumeration groups its
 * values.
 */
#pragma once
// The stage files' classes as .NET's BinaryFormatter lays them out, for the
// direct stage file reader and writer (internal to stagedata/): record and
// type bytes, and each class with its members in file order.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace stagefile_layout {

// Record, member type, primitive type and array kind bytes.
enum : uint8_t {
    // The numbers are the NRBF format's own record tags, so they cannot be renumbered.
    kHeader = 0,
    kClassWithId = 1,
    kClassWithMembersAndTypes = 5,
    kBinaryArray = 7,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
};
enum : uint8_t { kTypePrimitive = 0, kTypeClass = 4 };
enum : uint8_t { kBoolean = 1, kInt32 = 8, kSingle = 11 };
enum : uint8_t { kArraySingle = 0, kArrayRectangular = 2 };

// The game's classes in a stage file.
enum class Known : uint8_t {
    // The four roots come first and the three cell classes follow together, which the range tests
    // in IsRoot and IsCell need. Count must stay last: it gives the number of classes and serves
    // the reader as its "not found" value.
    V3, V2, V1, V0, CellV2, CellV1, CellV0, Camera,
    UnitType, UnitColor, UnitDirection, BlendType, CameraMode, Count
};

// binaryType decides which of the last two fields has a meaning; the helper functions below leave
// the other one 0 or empty.
struct MemberOutline {
    std::string_view name;
    uint8_t binaryType;
    uint8_t primitive;            // for kTypePrimitive
    std::string_view className;   // for kTypeClass
};

constexpr MemberOutline ClassMember(std::string_view name, std::string_view enumName) { return {name, kTypeClass, 0, enumName}; }
constexpr MemberOutline PrimitiveMember(std::string_view name, uint8_t primitive) { return {name, kTypePrimitive, primitive, {}}; }

// CellV2 and CellV0 use all eight members and CellV1 the first five, so a change among those five
// alters all three classes.
inline constexpr MemberOutline kEightMembers[] = {
    ClassMember("UnitType", "eUnitType"),     ClassMember("UnitColor", "eUnitColor"),
    ClassMember("UnitDirection", "eUnitDirection"), PrimitiveMember("IsMovable", kBoolean),
    PrimitiveMember("IsRotatable", kBoolean),    ClassMember("BlendType", "eBlendType"),
    ClassMember("RayDirs", "eUnitDirection[]"), ClassMember("MultipleColors", "eUnitColor[]"),
};
inline constexpr MemberOutline kCameraMembers[] = {
    ClassMember("CameraMode", "eCameraMode"), PrimitiveMember("PosX", kSingle), PrimitiveMember("PosY", kSingle),
    PrimitiveMember("PosZ", kSingle),            PrimitiveMember("RotW", kSingle), PrimitiveMember("RotX", kSingle),
    PrimitiveMember("RotY", kSingle),            PrimitiveMember("RotZ", kSingle), PrimitiveMember("IsOrthographic", kBoolean),
    PrimitiveMember("OrthographicSize", kSingle),
};
inline constexpr MemberOutline kV3Members[] = {ClassMember("SavedGridInfo", "TovUnit+TovUnitInfo_ToSave_V2[,]"),
                                     ClassMember("CameraInfo", "TovCameraInfo_ToSave")};
inline constexpr MemberOutline kV2Members[] = {ClassMember("SavedGridInfo", "TovUnit+TovUnitInfo_ToSave_V2[,]")};
inline constexpr MemberOutline kV1Members[] = {ClassMember("SavedGridInfo", "TovUnit+TovUnitInfo_ToSave[,]")};
inline constexpr MemberOutline kV0Members[] = {ClassMember("GridInfo", "TovUnit+TovUnitInfo[,]")};
// An enumeration value is stored as an object with one Int32 member, so all five enumerations
// share this outline.
inline constexpr MemberOutline kEnumMembers[] = {PrimitiveMember("value__", kInt32)};

struct ClassOutline {
    std::string_view name;
    std::span<const MemberOutline> members;
};

// In the order of Known.
inline constexpr ClassOutline kClasses[] = {
    {"TovDataHandler_V3", kV3Members},
    {"TovDataHandler_V2", kV2Members},
    {"TovDataHandler", kV1Members},
    {"TovDataManager", kV0Members},
    {"TovUnit+TovUnitInfo_ToSave_V2", kEightMembers},
    {"TovUnit+TovUnitInfo_ToSave", std::span(kEightMembers).first(5)},
    {"TovUnit+TovUnitInfo", kEightMembers},
    {"TovCameraInfo_ToSave", kCameraMembers},
    {"eUnitType", kEnumMembers},
    {"eUnitColor", kEnumMembers},
    {"eUnitDirection", kEnumMembers},
    {"eBlendType", kEnumMembers},
    {"eCameraMode", kEnumMembers},
};
// Catches a class added to only one of the two lists. It compares sizes, not order, so the order
// has to be kept by hand.
static_assert(std::size(kClasses) == static_cast<size_t>(Known::Count));

inline const ClassOutline& OutlineOf(Known known) { return kClasses[static_cast<size_t>(known)]; }

inline bool IsRoot(Known k) { return k <= Known::V0; }
inline bool IsCell(Known k) { return k >= Known::CellV2 && k <= Known::CellV0; }

// The cell class of each root's board.
inline Known CellOf(Known root) {
    switch (root) {
    case Known::V1: return Known::CellV1;
    case Known::V0: return Known::CellV0;
    // V3 and V2 share a cell class. Other values land here too, so the argument must be a root.
    default: return Known::CellV2;
    }
}

}  // namespace stagefile_layout
