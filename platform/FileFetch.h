#pragma once
// FileFetch: reads a file the way phones and browsers reach their bundled
// data, as a request that completes on a later frame. A routine starts the
// fetch and waits for it:
//
//   auto fetch = FetchFile(engine(), path);
//   co_await WaitUntil{[fetch] { return fetch->isDone(); }};
//   use(fetch->bytes());
//
// The native back-ends read the file at once but report the request done
// only from the next frame on, so code written for the slow platforms runs
// its frame-by-frame path everywhere. A back-end that fetches over the
// network (the browser build) installs Application::fileFetcher and finishes
// the request when the answer arrives. A failed fetch is done with empty
// bytes and a reason in error(); callers that do not look at the result see
// an empty buffer, as they would on the web.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;

class FileFetchRequest {
public:
    FileFetchRequest(Engine& engine, std::string address);

    const std::string& address() const { return m_address; }
    // Finished, and never in the frame the fetch was started in.
    bool isDone() const;
    // Empty until done, and after a failed fetch.
    const std::vector<uint8_t>& bytes() const;
    // Empty unless the fetch failed.
    const std::string& error() const;

    // Called once by whoever fetches: the content, or a reason for failing.
    // Later calls are ignored.
    void Finish(std::vector<uint8_t> bytes, std::string error);

private:
    Engine* m_engine;
    std::string m_address;
    long m_startFrame;
    bool m_finished = false;
    std::vector<uint8_t> m_bytes;
    std::string m_error;
    static const std::vector<uint8_t> kNoBytes;
    static const std::string kNoError;
};

// Starts fetching `address` (a path; "file://" in front is accepted), through
// the back-end's fetcher when one is installed, else from the disk.
std::shared_ptr<FileFetchRequest> FetchFile(Engine& engine, const std::string& address);

}  // namespace platform
