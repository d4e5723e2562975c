#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stagedata/nrbf/TypeInfo.h"

namespace nrbf {

struct MemberInfo {
    std::string name;
    TypeInfo type;
};

// The shape of a class as a class record declares it: its name, its library
// (empty for a system class) and its members in order. Objects of one class
// share one layout, so a stream of many similar records stays small in memory.
class ClassLayout {
public:
    // Throws std::invalid_argument on a repeated member name.
    ClassLayout(std::string name, std::string library, std::vector<MemberInfo> members);

    static std::shared_ptr<const ClassLayout> make(std::string name, std::vector<MemberInfo> members,
                                                   std::string library = std::string(kGameLibrary));
    // The layout of an enumeration value: one Int32 member "value__".
    static std::shared_ptr<const ClassLayout> makeEnum(std::string name,
                                                       std::string library = std::string(kGameLibrary));

    const std::string& name() const { return name_; }
    const std::string& library() const { return library_; }
    bool isSystemClass() const { return library_.empty(); }
    const std::vector<MemberInfo>& members() const { return members_; }
    std::optional<std::size_t> indexOf(std::string_view member) const;

private:
    std::string name_;
    std::string library_;
    std::vector<MemberInfo> members_;
};

}  // namespace nrbf
