#include "stagedata/nrbf/Value.h"

#include "stagedata/nrbf/Errors.h"
#include "stagedata/nrbf/Graph.h"

namespace nrbf {

Value::Value(Object* object) {
    if (object) data_ = object;
}

Object* Value::object() const {
    const auto* object = std::get_if<Object*>(&data_);
    return object ? *object : nullptr;
}

const ClassObject* Value::asClass(std::string_view where, std::string_view className) const {
    if (isNull()) return nullptr;
    const auto* object = dynamic_cast<const ClassObject*>(this->object());
    if (!object) throwMismatch(where, className.empty() ? "class object" : className);
    if (!className.empty() && object->name() != className)
        throwMismatch(where, className);
    return object;
}

const ArrayObject* Value::asArray(std::string_view where) const {
    if (isNull()) return nullptr;
    const auto* array = dynamic_cast<const ArrayObject*>(object());
    if (!array) throwMismatch(where, "array");
    return array;
}

const StringObject* Value::asString(std::string_view where) const {
    if (isNull()) return nullptr;
    const auto* string = dynamic_cast<const StringObject*>(object());
    if (!string) throwMismatch(where, "string");
    return string;
}

std::int32_t Value::asEnum(std::string_view where, std::string_view enumName) const {
    const auto* object = dynamic_cast<const ClassObject*>(this->object());
    const bool isEnum = object && object->isValueType() && object->values().size() == 1 &&
                        object->layout().members()[0].name == "value__" &&
                        (enumName.empty() || object->name() == enumName);
    if (!isEnum) throwMismatch(where, enumName.empty() ? "enumeration value" : enumName);
    return object->valueAt(0).as<std::int32_t>(where);
}

std::string Value::describe() const {
    if (isNull()) return "null";
    if (const Primitive* p = primitive()) return std::string(primitiveName(primitiveTypeOf(*p)));
    return nrbf::describe(*object());
}

void Value::throwMismatch(std::string_view where, std::string_view expected) const {
    throw FormatError(std::string(where) + ": expected " + std::string(expected) + ", found " +
                      describe());
}

}  // namespace nrbf
