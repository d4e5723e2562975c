#include "platform/headless/HeadlessHost.h"

#include <memory>

namespace platform {

HeadlessHost::HeadlessHost(int screenWidth, int screenHeight) {
    m_engine.screen().width = screenWidth;
    m_engine.screen().height = screenHeight;
    m_engine.SetAudioOutput(std::make_unique<RecordingAudioOutput>());
    m_logListener = m_engine.log().AddListener(
        [this](const std::string& message, const std::string&, LogType) { m_logLines.push_back(message); });
    m_engine.log().AddTraceListener([this](const std::string& text) { m_traceLines.push_back(text); });
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::Step(double seconds) { m_engine.Tick(seconds); }

void HeadlessHost::StepFrames(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) Step(seconds);
}

void HeadlessHost::RunFor(double seconds, double frame) {
    const double end = m_engine.time().time + seconds - 1e-9;
    while (m_engine.time().time < end) Step(frame);
}

void HeadlessHost::TapKey(KeyCode key) {
    m_engine.input().PressKey(key);
    m_engine.input().ReleaseKey(key);
    Step();
}

void HeadlessHost::Click(float x, float y, int button) {
    m_engine.input().MoveMouse(x, y);
    m_engine.input().PressMouseButton(button);
    Step();
    m_engine.input().ReleaseMouseButton(button);
    Step();
}

bool HeadlessHost::LogContains(const std::string& text) const {
    for (const auto& line : m_logLines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

RecordingAudioOutput& HeadlessHost::audio() { return static_cast<RecordingAudioOutput&>(m_engine.audio()); }

}  // namespace platform
