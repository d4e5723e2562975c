#include "stagedata/nrbf/TypeInfo.h"

namespace nrbf {

bool isValuePrimitiveCode(std::uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

std::string_view primitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    }
    return "?";
}

bool hasLowerBounds(ArrayKind kind) {
    return kind == ArrayKind::SingleOffset || kind == ArrayKind::JaggedOffset ||
           kind == ArrayKind::RectangularOffset;
}

bool isRectangular(ArrayKind kind) {
    return kind == ArrayKind::Rectangular || kind == ArrayKind::RectangularOffset;
}

TypeInfo TypeInfo::ofPrimitive(PrimitiveType type) {
    TypeInfo info;
    info.binaryType = BinaryType::Primitive;
    info.primitive = type;
    return info;
}

TypeInfo TypeInfo::ofString() {
    TypeInfo info;
    info.binaryType = BinaryType::String;
    return info;
}

TypeInfo TypeInfo::ofObject() { return TypeInfo{}; }

TypeInfo TypeInfo::ofSystemClass(std::string name) {
    TypeInfo info;
    info.binaryType = BinaryType::SystemClass;
    info.className = std::move(name);
    return info;
}

TypeInfo TypeInfo::ofClass(std::string name, std::string library) {
    TypeInfo info;
    info.binaryType = BinaryType::Class;
    info.className = std::move(name);
    info.library = std::move(library);
    return info;
}

TypeInfo TypeInfo::ofObjectArray() {
    TypeInfo info;
    info.binaryType = BinaryType::ObjectArray;
    return info;
}

TypeInfo TypeInfo::ofStringArray() {
    TypeInfo info;
    info.binaryType = BinaryType::StringArray;
    return info;
}

TypeInfo TypeInfo::ofPrimitiveArray(PrimitiveType type) {
    TypeInfo info;
    info.binaryType = BinaryType::PrimitiveArray;
    info.primitive = type;
    return info;
}

bool TypeInfo::hasPrimitive() const {
    return binaryType == BinaryType::Primitive || binaryType == BinaryType::PrimitiveArray;
}

bool TypeInfo::hasClassName() const {
    return binaryType == BinaryType::SystemClass || binaryType == BinaryType::Class;
}

std::string TypeInfo::displayName() const {
    switch (binaryType) {
    case BinaryType::Primitive: return "System." + std::string(primitiveName(primitive));
    case BinaryType::String: return "System.String";
    case BinaryType::Object: return "System.Object";
    case BinaryType::SystemClass:
    case BinaryType::Class: return className;
    case BinaryType::ObjectArray: return "System.Object[]";
    case BinaryType::StringArray: return "System.String[]";
    case BinaryType::PrimitiveArray: return "System." + std::string(primitiveName(primitive)) + "[]";
    }
    return "?";
}

bool TypeInfo::operator==(const TypeInfo& other) const {
    if (binaryType != other.binaryType) return false;
    if (hasPrimitive() && primitive != other.primitive) return false;
    if (hasClassName() && className != other.className) return false;
    return binaryType != BinaryType::Class || library == other.library;
}

}  // namespace nrbf
