// The shared test helpers hold their promises: a wait in game time is
// bounded and says what it waited for; a missing tool fails under CI=true.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/RequiredTools.h"
#include "tests/StepUntil.h"

namespace {

// The predicate counts its own calls. counting(0) holds at the first call, before a step is made.
// counting(3) refuses calls 0, 1 and 2 and holds at the fourth, so exactly three frames pass.
TEST(StepUntil, StopsAtTheFirstFrameThePredicateHoldsAndFailsWithAMessageAfterTheBound) {
    platform::HeadlessHost host;
    int frames = 0;
    auto counting = [&](int wanted) {
        return [&, wanted] { return frames++ >= wanted; };
    };
    EXPECT_TRUE(test_support::StepUntil(host, counting(0), 1.0, "nothing"));
    const double start = host.engine().time().time;
    frames = 0;
    EXPECT_TRUE(test_support::StepUntil(host, counting(3), 1.0, "three frames"));
    EXPECT_NEAR(host.engine().time().time - start, 3 * platform::HeadlessHost::kFrame, 1e-6);

    const double before = host.engine().time().time;
    const ::testing::AssertionResult never = test_support::StepUntil(host, [] { return false; }, 0.5, "a miracle");
    EXPECT_FALSE(never);
    EXPECT_NE(std::string(never.message()).find("a miracle"), std::string::npos) << never.message();
    // StepUntil rounds the bound down to whole frames and adds one, so the wait may overshoot 0.5
    // s by about a frame; the tolerance is two.
    EXPECT_NEAR(host.engine().time().time - before, 0.5, 2 * platform::HeadlessHost::kFrame);
}

// Sets CI for one scope and puts the old value back.
class CiVariable {
public:
    explicit CiVariable(const char* value) {
        // The old value is copied because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("CI")) old_ = old;
        setenv("CI", value, 1);
    }
    ~CiVariable() {
        if (old_)
            setenv("CI", old_->c_str(), 1);
        else
            unsetenv("CI");
    }

private:
    // Empty means CI was not set at all, so the destructor removes it instead of leaving an empty
    // value.
    std::optional<std::string> old_;
};

// FAIL() returns from the function it stands in, which must be void, and EXPECT_FATAL_FAILURE
// cannot use a test's local variables, hence a free function.
void RequireAMissingTool() { REQUIRE_TOOL(false, "the frobnicator is not installed"); }

TEST(RequiredTools, AMissingToolFailsTheTestUnderCi) {
    {
        CiVariable ci("true");
        EXPECT_TRUE(test_support::InCi());
        EXPECT_FATAL_FAILURE(RequireAMissingTool(), "the frobnicator is not installed (needed when CI=true)");
    }
    for (const char* value : {"", "false", "1"}) {
        CiVariable ci(value);
        EXPECT_FALSE(test_support::InCi()) << "CI=" << value;
    }
}

}  // namespace
