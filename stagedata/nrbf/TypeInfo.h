#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nrbf {

// The library identity under which the writer files every game class.
inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Primitive type codes as they appear on the wire.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// True for the codes a primitive value may carry (not 0, 4, Null or String).
bool isValuePrimitiveCode(std::uint8_t code);
// "Int32", "Single", ...: the runtime's own name, used in dumps and messages.
std::string_view primitiveName(PrimitiveType type);

// How a member or array element is declared.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class ArrayKind : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

bool hasLowerBounds(ArrayKind kind);
bool isRectangular(ArrayKind kind);

// The declared type of a member or of an array's elements. `primitive` is
// meaningful for Primitive and PrimitiveArray, `className` for SystemClass and
// Class, `library` for Class (the library name the stream declared).
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
    std::string library;

    static TypeInfo ofPrimitive(PrimitiveType type);
    static TypeInfo ofString();
    static TypeInfo ofObject();
    static TypeInfo ofSystemClass(std::string name);
    static TypeInfo ofClass(std::string name, std::string library = std::string(kGameLibrary));
    static TypeInfo ofObjectArray();
    static TypeInfo ofStringArray();
    static TypeInfo ofPrimitiveArray(PrimitiveType type);

    bool hasPrimitive() const;
    bool hasClassName() const;
    // The runtime's name of the type: "System.Int32", "eUnitColor[]", ...
    std::string displayName() const;

    bool operator==(const TypeInfo& other) const;
};

}  // namespace nrbf
