#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stagedata/nrbf/ClassLayout.h"
#include "stagedata/nrbf/Object.h"
#include "stagedata/nrbf/Value.h"

namespace nrbf {

// An object of a class: one value per member of its layout. A value-type
// object (an enumeration value, a struct) is written inline wherever it is
// used instead of being referenced.
class ClassObject : public Object {
public:
    ClassObject(std::shared_ptr<const ClassLayout> layout, bool isValueType);

    const ClassLayout& layout() const { return *layout_; }
    const std::shared_ptr<const ClassLayout>& sharedLayout() const { return layout_; }
    const std::string& name() const { return layout_->name(); }
    bool isValueType() const { return isValueType_; }

    std::span<const Value> values() const { return values_; }
    const Value& valueAt(std::size_t index) const { return values_.at(index); }
    void setValueAt(std::size_t index, Value value) { values_.at(index) = std::move(value); }

    // Throws FormatError when the class has no such member.
    const Value& member(std::string_view name) const;
    // Throws std::invalid_argument when the class has no such member.
    void set(std::string_view name, Value value);

    // Typed reads of one member; errors name the class and the member.
    template <class T>
        requires isPrimitiveAlternative<T>
    const T& get(std::string_view name) const {
        return member(name).as<T>(where(name));
    }
    std::int32_t getEnum(std::string_view name, std::string_view enumName = {}) const;
    const ClassObject* getClass(std::string_view name, std::string_view className = {}) const;
    const ArrayObject* getArray(std::string_view name) const;

    // "TovStageInfo.Index (record at byte 120)": names a member in messages.
    std::string where(std::string_view member) const;

private:
    std::shared_ptr<const ClassLayout> layout_;
    bool isValueType_;
    std::vector<Value> values_;
};

}  // namespace nrbf
