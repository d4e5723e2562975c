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
    // apart. With vertical sync on the swap already paces the loop, so there
    // is no wait. A target of 0 or less means the default rate. Frames that
    // run late start at once; once the schedule falls a whole period behind
    // it restarts from now rather than rushing frames to catch up.
    double WaitSeconds(double now, int targetFrameRate, int vSyncCount);

private:
    double m_frameStart = 0;  // when the frame that just ended was due
    bool m_started = false;
};

}  // namespace platform
