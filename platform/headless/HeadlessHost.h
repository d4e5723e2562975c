#pragma once
// HeadlessHost: runs the engine with no window, GPU or audio device. Time
// and input advance only when the caller says, so tests and tools can play
// the game frame by frame: tap a screen point, run the swap animation,
// read the log and the sounds that played.
// May include: platform/.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/RecordingAudioOutput.h"

namespace platform {

class HeadlessHost {
public:
    // The frame length used when a caller does not give one (60 frames/s).
    static constexpr double kFrame = 1.0 / 60.0;

    explicit HeadlessHost(int screenWidth = 1280, int screenHeight = 720);
    ~HeadlessHost();

    Engine& engine() { return m_engine; }

    // Runs one frame of `seconds`.
    void Step(double seconds = kFrame);
    void StepFrames(int frames, double seconds = kFrame);
    // Runs frames until `seconds` of game time have passed.
    void RunFor(double seconds, double frame = kFrame);

    // Input, applied at the start of the next frame.
    void PressKey(KeyCode key) { m_engine.input().PressKey(key); }
    void ReleaseKey(KeyCode key) { m_engine.input().ReleaseKey(key); }
    // Press and release of a key within one frame.
    void TapKey(KeyCode key);
    void MoveMouse(float x, float y) { m_engine.input().MoveMouse(x, y); }
    // A full click (press in one frame, release in the next) at a pixel,
    // origin bottom-left.
    void Click(float x, float y, int button = 0);

    // Lines written to the engine log, in order.
    const std::vector<std::string>& logLines() const { return m_logLines; }
    void ClearLog() { m_logLines.clear(); }
    bool LogContains(const std::string& text) const;
    const std::vector<std::string>& traceLines() const { return m_traceLines; }

    RecordingAudioOutput& audio();

private:
    Engine m_engine;
    std::vector<std::string> m_logLines;
    std::vector<std::string> m_traceLines;
    int m_logListener = 0;
};

}  // namespace platform
