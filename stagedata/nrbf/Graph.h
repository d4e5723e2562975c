#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stagedata/nrbf/ArrayObject.h"
#include "stagedata/nrbf/ClassObject.h"
#include "stagedata/nrbf/Object.h"

namespace nrbf {

// An object graph: owns every object, names the root. Objects refer to each
// other through Values, so shared and cyclic graphs are plain to build.
class Graph {
public:
    Graph() = default;
    Graph(Graph&&) noexcept = default;
    Graph& operator=(Graph&&) noexcept = default;

    ClassObject& addClass(std::shared_ptr<const ClassLayout> layout);
    // A value-type object (struct or enumeration value), written inline.
    ClassObject& addValueType(std::shared_ptr<const ClassLayout> layout);
    // An enumeration value; one layout per enumeration is shared.
    ClassObject& addEnum(std::string_view enumName, std::int32_t value,
                         std::string_view library = kGameLibrary);
    ArrayObject& addArray(ArrayKind kind, std::vector<std::int32_t> lengths, TypeInfo elementType,
                          std::vector<std::int32_t> lowerBounds = {});
    StringObject& addString(std::string text);
    Object& adopt(std::unique_ptr<Object> object);

    void setRoot(Object& root) { root_ = &root; }
    Object* root() const { return root_; }
    // The root as a class object of that name; FormatError otherwise.
    const ClassObject& rootClass(std::string_view className) const;

    std::span<const std::unique_ptr<Object>> objects() const { return objects_; }

private:
    std::vector<std::unique_ptr<Object>> objects_;
    const std::shared_ptr<const ClassLayout>& enumLayout(std::string_view enumName, std::string_view library);

    std::vector<std::shared_ptr<const ClassLayout>> enumLayouts_;
    Object* root_ = nullptr;
};

// Whether `object` may stand where `declared` is the declared type (a string
// for String, an array of matching elements for the array types, ...).
bool fitsDeclaredType(const TypeInfo& declared, const Object& object);
// "class TovStageInfo", "array" or "string": for messages.
std::string describe(const Object& object);

}  // namespace nrbf
