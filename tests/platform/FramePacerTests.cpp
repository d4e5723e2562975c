#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

struct PacingCase {
    const char* name;
    int targetFrameRate;
    int vSyncCount;
    std::vector<double> frameEnds;      // times a frame's work finished
    std::vector<double> expectedWaits;  // what the pacer asks for after each
};

// Each frame starts when the previous wait ends: the next end time in a
// case is that start plus the frame's own work.
TEST(FramePacerTest, WaitsSoFramesStartOnePeriodApart)
{
    const std::vector<PacingCase> cases = {
        {"idle game at the default 60/s", -1, 0, {0.0, 0.001, 1.0 / 60 + 0.001}, {0.0, 1.0 / 60 - 0.001, 1.0 / 60 - 0.001}},
        {"explicit 30/s", 30, 0, {0.0, 0.010}, {0.0, 1.0 / 30 - 0.010}},
        {"sleep overshoot is taken off the next wait", 60, 0, {0.0, 0.002, 1.0 / 60 + 0.004},
         {0.0, 1.0 / 60 - 0.002, 1.0 / 60 - 0.004}},
        {"a late frame starts the next at once", 60, 0, {0.0, 0.020}, {0.0, 0.0}},
        {"a long stall restarts the schedule", 60, 0, {0.0, 0.5, 0.501}, {0.0, 0.0, 1.0 / 60 - 0.001}},
        {"a blocking swap paces by itself", 60, 1, {0.0, 1.0 / 60, 2.0 / 60, 3.0 / 60}, {0.0, 0.0, 0.0, 0.0}},
        {"a swap that does not block is paced just above the display's rate", 60, 1, {0.0, 0.001},
         {0.0, 0.9 / 60 - 0.001}},
        {"every second refresh", 60, 2, {0.0, 0.001}, {0.0, 1.8 / 60 - 0.001}},
        {"zero target means the default", 0, 0, {0.0, 0.0}, {0.0, 1.0 / 60}},
    };
    for (const PacingCase& c : cases) {
        FramePacer pacer;
        ASSERT_EQ(c.frameEnds.size(), c.expectedWaits.size()) << c.name;
        for (size_t i = 0; i < c.frameEnds.size(); ++i)
            EXPECT_NEAR(pacer.WaitSeconds(c.frameEnds[i], c.targetFrameRate, c.vSyncCount), c.expectedWaits[i], 1e-9)
                << c.name << ", frame " << i;
    }
}

TEST(FramePacerTest, KeepsTheAverageRateOverManyFrames)
{
    // Work of 3 ms and sleeps that overshoot by 1 ms: 600 frames still take
    // 10 s at 60/s (waiting a period minus the work would take 10.6 s).
    FramePacer pacer;
    double now = 0;
    for (int frame = 0; frame < 600; ++frame) {
        now += 0.003;
        const double wait = pacer.WaitSeconds(now, 60, 0);
        now += wait > 0 ? wait + 0.001 : 0.0;
    }
    EXPECT_NEAR(now, 10.0, 0.05);
}

}  // namespace
}  // namespace platform
