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
