#pragma once
// FramePacer: how long a back-end waits after a frame so frames start at the
// target rate instead of spinning a core. Pure arithmetic on times the caller
// supplies (seconds on any steady clock), so it is the same everywhere.
namespace platform {

class FramePacer {
public:
    static constexpr int kDefaultFrameRate = 60;

    // Called when a frame's work is done at time `now`. Returns the seconds
    // to wait before the next frame starts, so that frames start one period
    // apart. With vertical sync on the swap paces the loop and there is no
    // wait, unless the swap returns early. A target of 0 or less means the default rate. Frames that
    // run late start at once; once the schedule falls a whole period behind
    // it restarts from now rather than rushing frames to catch up.
    // With vertical sync on, `refreshRate` (Hz, 0 when unknown) bounds the
    // rate from above in case the swap does not block.
    double WaitSeconds(double now, int targetFrameRate, int vSyncCount, int refreshRate = 0);

private:
    static constexpr double kVSyncSlack = 0.9;  // schedule period as a share of the display's

    double WaitForPeriod(double now, double period);

    double m_frameStart = 0;  // when the frame that just ended was due
    bool m_started = false;
};

}  // namespace platform
