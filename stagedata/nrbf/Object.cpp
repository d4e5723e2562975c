#include "stagedata/nrbf/Object.h"

namespace nrbf {

std::string atRecord(const Object& object) {
    return object.offset() ? " (record at byte " + std::to_string(*object.offset()) + ")" : "";
}

}  // namespace nrbf
