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

void ReadFromDisk(FileFetchRequest& request) {
    std::string error;
    if (auto bytes = ReadFileBytes(PathOf(request.address()), &error)) request.Finish(std::move(*bytes), {});
    else request.Finish({}, error.empty() ? "cannot fetch " + request.address() : error);
}
}  // namespace

FileFetchRequest::FileFetchRequest(Engine& engine, std::string address)
    : m_engine(&engine), m_address(std::move(address)), m_startFrame(engine.time().frameCount) {}

void FileFetchRequest::Finish(std::vector<uint8_t> bytes, std::string error) {
    if (m_finished) return;
    m_finished = true;
    m_bytes = std::move(bytes);
    m_error = std::move(error);
}

bool FileFetchRequest::isDone() const { return m_finished && m_engine->time().frameCount > m_startFrame; }

const std::vector<uint8_t>& FileFetchRequest::bytes() const { return isDone() ? m_bytes : kNoBytes; }

const std::string& FileFetchRequest::error() const { return isDone() ? m_error : kNoError; }

std::shared_ptr<FileFetchRequest> FetchFile(Engine& engine, const std::string& address) {
    auto request = std::make_shared<FileFetchRequest>(engine, address);
    if (const auto& fetcher = engine.application().fileFetcher) fetcher(request);
    else ReadFromDisk(*request);
    return request;
}

}  // namespace platform
