#include "platform/RecordingAudioOutput.h"

namespace platform {

void RecordingAudioOutput::Play(uint64_t voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
    if (!clip) return;
    m_voices[voice] = Voice{m_now + clip->lengthSeconds(), loop, volume};
    m_played.push_back({clip->name, voice, loop, volume, m_now});
}

void RecordingAudioOutput::SetVolume(uint64_t voice, float volume) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.volume = volume;
}

bool RecordingAudioOutput::IsPlaying(uint64_t voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && (it->second.loop || m_now < it->second.endsAt);
}

void RecordingAudioOutput::Update(double realtime) { m_now = realtime; }

}  // namespace platform
