#include "stagedata/nrbf/ClassLayout.h"

#include <set>
#include <stdexcept>

namespace nrbf {

ClassLayout::ClassLayout(std::string name, std::string library, std::vector<MemberInfo> members)
    : name_(std::move(name)), library_(std::move(library)), members_(std::move(members)) {
    std::set<std::string_view> seen;
    for (const MemberInfo& member : members_)
        if (!seen.insert(member.name).second)
            throw std::invalid_argument("class " + name_ + " declares member \"" + member.name +
                                        "\" twice");
}

std::shared_ptr<const ClassLayout> ClassLayout::make(std::string name, std::vector<MemberInfo> members,
                                                     std::string library) {
    return std::make_shared<const ClassLayout>(std::move(name), std::move(library), std::move(members));
}

std::shared_ptr<const ClassLayout> ClassLayout::makeEnum(std::string name, std::string library) {
    return make(std::move(name), {{"value__", TypeInfo::ofPrimitive(PrimitiveType::Int32)}},
                std::move(library));
}

std::optional<std::size_t> ClassLayout::indexOf(std::string_view member) const {
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (members_[i].name == member) return i;
    return std::nullopt;
}

}  // namespace nrbf
