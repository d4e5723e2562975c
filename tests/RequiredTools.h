#pragma once
// Tests that need an outside program (Xvfb, Mono) skip without it on a
// developer's machine; under CI=true the same absence fails the test, so a
// CI machine that lacks the program cannot pass by skipping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace test_support {

inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

}  // namespace test_support

// In a test body or SetUp(): skips, or under CI=true fails, when `available` is false.
#define REQUIRE_TOOL(available, what)                                                     \
    do {                                                                                  \
        if (!(available)) {                                                               \
            if (::test_support::InCi()) FAIL() << (what) << " (needed when CI=true)";     \
            GTEST_SKIP() << (what);                                                       \
        }                                                                                 \
    } while (false)
