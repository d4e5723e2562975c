#pragma once
// RecordingAudioOutput: the silent output. It remembers every sound that
// was started, so tests can check what played; a voice counts as playing
// until its clip's length has passed (or until stopped, when looping).
#include <map>
#include <string>
#include <vector>

#include "platform/AudioClip.h"

namespace platform {

class RecordingAudioOutput : public AudioOutput {
public:
    struct Played {
        std::string clip;
        uint64_t voice = 0;
        bool loop = false;
        float volume = 1;
        double realtime = 0;
    };

    void Play(uint64_t voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
    void Stop(uint64_t voice) override { m_voices.erase(voice); }
    void SetVolume(uint64_t voice, float volume) override;
    bool IsPlaying(uint64_t voice) const override;
    void Update(double realtime) override;

    const std::vector<Played>& played() const { return m_played; }
    void ClearRecord() { m_played.clear(); }

private:
    struct Voice {
        double endsAt;
        bool loop;
        float volume;
    };
    double m_now = 0;
    std::map<uint64_t, Voice> m_voices;
    std::vector<Played> m_played;
};

}  // namespace platform
