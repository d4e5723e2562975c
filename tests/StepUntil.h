#pragma once
// Waiting in game time on the headless host, bounded: a test that waits for
// something that never comes fails with a message instead of hanging.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/HeadlessHost.h"

namespace test_support {

// Steps `host` a frame at a time until `done()` holds, for at most `seconds`
// of game time. Use as ASSERT_TRUE(StepUntil(host, [&] { ... }, 5, "the clear"));
template <typename Done>
::testing::AssertionResult StepUntil(platform::HeadlessHost& host, Done&& done, double seconds,
                                     const std::string& what) {
    const int frames = static_cast<int>(seconds / platform::HeadlessHost::kFrame) + 1;
    for (int frame = 0; frame < frames; ++frame) {
        if (done()) return ::testing::AssertionSuccess();
        host.Step();
    }
    if (done()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << seconds << " s of game time (" << frames
                                         << " frames) for " << what << ", in vain";
}

}  // namespace test_support
