#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileFetch.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessHost.h"

TEST(FileFetch, CompletesOnTheNextFrameWithTheFileOrAReason) {
    const auto dir = std::filesystem::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "FileFetch";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "a.bin", std::string("abc")));
    platform::HeadlessHost host;
    auto found = platform::FetchFile(host.engine(), (dir / "a.bin").string());
    auto viaScheme = platform::FetchFile(host.engine(), "file://" + (dir / "a.bin").string());
    auto missing = platform::FetchFile(host.engine(), (dir / "missing.bin").string());
    for (const auto* request : {found.get(), viaScheme.get(), missing.get()}) {
        EXPECT_FALSE(request->isDone());
        EXPECT_TRUE(request->bytes().empty());
        EXPECT_TRUE(request->error().empty());
    }
    host.Step();
    for (const auto* request : {found.get(), viaScheme.get()}) {
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->bytes(), (std::vector<uint8_t>{'a', 'b', 'c'}));
        EXPECT_TRUE(request->error().empty());
    }
    EXPECT_TRUE(missing->isDone());
    EXPECT_TRUE(missing->bytes().empty());
    EXPECT_NE(missing->error().find("missing.bin"), std::string::npos);
}

// A back-end that fetches over the network answers on a later frame; the
// request is done from the frame after its answer, never in its first frame.
TEST(FileFetch, AnInstalledFetcherFinishesTheRequestWhenItsAnswerArrives) {
    platform::HeadlessHost host;
    std::vector<std::shared_ptr<platform::FileFetchRequest>> pending;
    host.engine().application().fileFetcher = [&](std::shared_ptr<platform::FileFetchRequest> request) {
        if (request->address() == "at-once") request->Finish({'x'}, {});
        else pending.push_back(std::move(request));
    };
    auto atOnce = platform::FetchFile(host.engine(), "at-once");
    auto slow = platform::FetchFile(host.engine(), "StreamingAssets/Stage_1.tvp");
    auto failing = platform::FetchFile(host.engine(), "StreamingAssets/Stage_99.tvp");
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_FALSE(atOnce->isDone());
    host.Step();
    EXPECT_TRUE(atOnce->isDone());
    EXPECT_EQ(atOnce->bytes(), std::vector<uint8_t>{'x'});
    EXPECT_FALSE(slow->isDone());
    EXPECT_TRUE(slow->bytes().empty());
    host.Step();
    pending[0]->Finish({'a', 'b'}, {});
    pending[1]->Finish({}, "HTTP 404");
    pending[0]->Finish({'z'}, "late");  // a second answer changes nothing
    EXPECT_TRUE(slow->isDone());
    EXPECT_EQ(slow->bytes(), (std::vector<uint8_t>{'a', 'b'}));
    EXPECT_TRUE(slow->error().empty());
    EXPECT_TRUE(failing->isDone());
    EXPECT_TRUE(failing->bytes().empty());
    EXPECT_EQ(failing->error(), "HTTP 404");
}
