#include "stagedata/nrbf/ClassObject.h"

#include <stdexcept>

#include "stagedata/nrbf/Errors.h"

namespace nrbf {

ClassObject::ClassObject(std::shared_ptr<const ClassLayout> layout, bool isValueType)
    : Object(ObjectKind::Class),
      layout_(std::move(layout)),
      isValueType_(isValueType),
      values_(layout_->members().size()) {}

const Value& ClassObject::member(std::string_view name) const {
    if (const auto index = layout_->indexOf(name)) return values_[*index];
    throw FormatError("class " + shown(layout_->name()) + " has no member " + quoted(name) + atRecord(*this));
}

void ClassObject::set(std::string_view name, Value value) {
    const auto index = layout_->indexOf(name);
    if (!index)
        throw std::invalid_argument("class " + layout_->name() + " has no member \"" +
                                    std::string(name) + "\"");
    values_[*index] = std::move(value);
}

std::int32_t ClassObject::getEnum(std::string_view name, std::string_view enumName) const {
    return member(name).asEnum(where(name), enumName);
}

const ClassObject* ClassObject::getClass(std::string_view name, std::string_view className) const {
    return member(name).asClass(where(name), className);
}

const ArrayObject* ClassObject::getArray(std::string_view name) const {
    return member(name).asArray(where(name));
}

std::string ClassObject::where(std::string_view member) const {
    return shown(layout_->name()) + "." + shown(member) + atRecord(*this);
}

}  // namespace nrbf
