#include "platform/FramePacer.h"

#include <algorithm>

namespace platform {

double FramePacer::WaitSeconds(double now, int targetFrameRate, int vSyncCount)
{
    if (vSyncCount > 0) {
        m_started = false;
        return 0;
    }
    const int rate = targetFrameRate > 0 ? std::min(targetFrameRate, 1000) : kDefaultFrameRate;
    const double period = 1.0 / rate;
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
