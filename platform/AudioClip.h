#pragma once
// Audio: clips are PCM buffers; an AudioOutput plays them on voices.
// The engine's default output records what played (headless); the desktop
// back-end installs an OpenAL output.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
    double lengthSeconds() const {
        return sampleRate > 0 && channels > 0 ? double(samples.size()) / channels / sampleRate : 0.0;
    }
};

// One voice per AudioSource, addressed by a key the source picks.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Play(uint64_t voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    virtual bool IsPlaying(uint64_t voice) const = 0;
    // Called once per frame with the real time since start.
    virtual void Update(double /*realtime*/) {}
};

}  // namespace platform
