#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "stagedata/nrbf/Primitive.h"

namespace nrbf {

class Object;
class ClassObject;
class ArrayObject;
class StringObject;

// One member value or array element: null, a primitive, or an object of the
// graph (not owned: the Graph owns every object). The typed accessors throw a
// FormatError naming `where` when the value has another kind, so a typed layer
// can convert a graph without checking every step itself.
class Value {
public:
    Value() = default;
    Value(Primitive primitive) : data_(std::move(primitive)) {}
    template <class T>
        requires isPrimitiveAlternative<T>
    Value(T primitive) : data_(Primitive(primitive)) {}
    Value(Object* object);
    Value(Object& object) : Value(&object) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    const Primitive* primitive() const { return std::get_if<Primitive>(&data_); }
    Object* object() const;

    // The primitive of exactly type T.
    template <class T>
        requires isPrimitiveAlternative<T>
    const T& as(std::string_view where) const {
        if (const Primitive* p = primitive())
            if (const T* value = std::get_if<T>(p)) return *value;
        throwMismatch(where, primitiveName(primitiveTypeFor<T>()));
    }

    // nullptr for null; throws for any other kind. A non-empty `className`
    // also requires that class.
    const ClassObject* asClass(std::string_view where, std::string_view className = {}) const;
    const ArrayObject* asArray(std::string_view where) const;
    const StringObject* asString(std::string_view where) const;
    // An enumeration value: a value-type object whose only member "value__" is an Int32.
    std::int32_t asEnum(std::string_view where, std::string_view enumName = {}) const;

    // "null", "Int32", "class TovStageInfo", "array", "string" ...
    std::string describe() const;

private:
    [[noreturn]] void throwMismatch(std::string_view where, std::string_view expected) const;

    std::variant<std::monostate, Primitive, Object*> data_;
};

}  // namespace nrbf
