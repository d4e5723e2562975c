#include "stagedata/nrbf/Errors.h"

namespace nrbf {

FormatError::FormatError(const std::string& message) : std::runtime_error(message) {}

FormatError::FormatError(const std::string& message, std::size_t offset)
    : std::runtime_error(message + " at byte " + std::to_string(offset)), offset_(offset) {}

}  // namespace nrbf
