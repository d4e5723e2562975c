#include "platform/FileFetch.h"

#include "platform/Engine.h"
#include "platform/Files.h"

namespace platform {

const std::vector<uint8_t> FileFetchRequest::kNoBytes;
const std::string FileFetchRequest::kNoError;

namespace {
std::string PathOf(const std::string& address) {
    static const std::string scheme = "file://";
    return address.compare(0, scheme.size(), scheme) == 0 ? address.substr(scheme.size()) : address;
}
}  // namespace

FileFetchRequest::FileFetchRequest(Engine& engine, std::string address)
    : m_engine(&engine), m_address(std::move(address)), m_startFrame(engine.time().frameCount) {
    std::string error;
    if (auto bytes = ReadFileBytes(PathOf(m_address), &error)) m_bytes = std::move(*bytes);
    else m_error = error.empty() ? "cannot fetch " + m_address : error;
}

bool FileFetchRequest::isDone() const { return m_engine->time().frameCount > m_startFrame; }

const std::vector<uint8_t>& FileFetchRequest::bytes() const { return isDone() ? m_bytes : kNoBytes; }

const std::string& FileFetchRequest::error() const { return isDone() ? m_error : kNoError; }

std::shared_ptr<FileFetchRequest> FetchFile(Engine& engine, const std::string& address) {
    return std::make_shared<FileFetchRequest>(engine, address);
}

}  // namespace platform
