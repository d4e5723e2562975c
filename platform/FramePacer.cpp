#include "platform/FramePacer.h"

#include <algorithm>

namespace platform {

double FramePacer::WaitSeconds(double now, int targetFrameRate, int vSyncCount, int refreshRate)
{
    if (vSyncCount > 0) {
        // The swap should pace the loop, but not every display blocks on it
        // (virtual X servers, some compositors, hidden windows). A schedule a
        // little faster than the display never waits while vertical sync
        // works, and stops a spinning loop when it does not.
        const int hz = refreshRate > 0 ? refreshRate : kDefaultFrameRate;
        return WaitForPeriod(now, kVSyncSlack * vSyncCount / hz);
    }
    const int rate = targetFrameRate > 0 ? std::min(targetFrameRate, 1000) : kDefaultFrameRate;
    return WaitForPeriod(now, 1.0 / rate);
}

double FramePacer::WaitForPeriod(double now, double period)
{
    if (!m_started) {
        // The first frame's start is unknown: start the schedule now.
        m_started = true;
        m_frameStart = now;
        return 0;
    }
    // Stepping the schedule by whole periods keeps the average rate exact
    // even when a sleep overshoots a little.
    const double due = m_frameStart + period;
    if (now > due + period) {
        m_frameStart = now;
        return 0;
    }
    m_frameStart = due;
    return std::max(0.0, due - now);
}

}  // namespace platform
