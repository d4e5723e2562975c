#pragma once
// Time: game time (scaled, capped per frame), real time, and the fixed step.
namespace platform {

struct Time {
    static constexpr double kFixedDeltaTime = 0.02;
    // Longest game-time step one frame may take; a longer stall is dropped
    // rather than replayed as a burst of fixed steps.
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1.0;

    double time = 0;                  // game seconds since start
    double realtimeSinceStartup = 0;  // real seconds since start
    double frameDeltaTime = 0;        // game seconds of this frame
    double unscaledDeltaTime = 0;     // real seconds of this frame
    double fixedTime = 0;             // game time of the last fixed step
    long frameCount = 0;
    long fixedStepCount = 0;
    bool inFixedStep = false;

    // The step of the callback being run: the fixed step inside FixedUpdate.
    double deltaTime() const { return inFixedStep ? kFixedDeltaTime : frameDeltaTime; }
    double fixedDeltaTime() const { return kFixedDeltaTime; }
};

}  // namespace platform
