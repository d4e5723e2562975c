#include "stagedata/nrbf/Graph.h"

#include "stagedata/nrbf/Errors.h"

namespace nrbf {

ClassObject& Graph::addClass(std::shared_ptr<const ClassLayout> layout) {
    return static_cast<ClassObject&>(adopt(std::make_unique<ClassObject>(std::move(layout), false)));
}

ClassObject& Graph::addValueType(std::shared_ptr<const ClassLayout> layout) {
    return static_cast<ClassObject&>(adopt(std::make_unique<ClassObject>(std::move(layout), true)));
}

ClassObject& Graph::addEnum(std::string_view enumName, std::int32_t value, std::string_view library) {
    ClassObject& object = addValueType(enumLayout(enumName, library));
    object.setValueAt(0, value);
    return object;
}

const std::shared_ptr<const ClassLayout>& Graph::enumLayout(std::string_view enumName, std::string_view library) {
    // A graph uses a handful of enumerations: a short list beats building a key.
    for (const auto& layout : enumLayouts_)
        if (layout->name() == enumName && layout->library() == library) return layout;
    enumLayouts_.push_back(ClassLayout::makeEnum(std::string(enumName), std::string(library)));
    return enumLayouts_.back();
}

ArrayObject& Graph::addArray(ArrayKind kind, std::vector<std::int32_t> lengths, TypeInfo elementType,
                             std::vector<std::int32_t> lowerBounds) {
    return static_cast<ArrayObject&>(adopt(std::make_unique<ArrayObject>(
        kind, std::move(lengths), std::move(elementType), std::move(lowerBounds))));
}

StringObject& Graph::addString(std::string text) {
    return static_cast<StringObject&>(adopt(std::make_unique<StringObject>(std::move(text))));
}

Object& Graph::adopt(std::unique_ptr<Object> object) {
    objects_.push_back(std::move(object));
    return *objects_.back();
}

bool fitsDeclaredType(const TypeInfo& declared, const Object& object) {
    const auto* array = dynamic_cast<const ArrayObject*>(&object);
    switch (declared.binaryType) {
    case BinaryType::Primitive: return false;
    case BinaryType::String: return object.kind() == ObjectKind::String;
    case BinaryType::Object:
    case BinaryType::SystemClass: return true;
    case BinaryType::Class: return object.kind() != ObjectKind::String;
    case BinaryType::ObjectArray:
        return array && array->elementType().binaryType == BinaryType::Object;
    case BinaryType::StringArray:
        return array && array->elementType().binaryType == BinaryType::String;
    case BinaryType::PrimitiveArray:
        return array && array->elementType().binaryType == BinaryType::Primitive &&
               array->elementType().primitive == declared.primitive;
    }
    return false;
}

std::string describe(const Object& object) {
    switch (object.kind()) {
    case ObjectKind::Class: return "class " + shown(static_cast<const ClassObject&>(object).name());
    case ObjectKind::Array: return "array";
    case ObjectKind::String: return "string";
    }
    return "object";
}

const ClassObject& Graph::rootClass(std::string_view className) const {
    const auto* root = dynamic_cast<const ClassObject*>(root_);
    if (!root) throw FormatError("the root object is not of class " + std::string(className));
    if (root->name() != className)
        throw FormatError("the root object is of class " + shown(root->name()) + ", expected " +
                          std::string(className));
    return *root;
}

}  // namespace nrbf
