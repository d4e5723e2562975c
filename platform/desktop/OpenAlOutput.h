#pragma once
// OpenAlOutput: plays the engine's audio voices through OpenAL Soft.
// One OpenAL buffer per clip (kept while the clip lives), one source per
// voice that is sounding; finished voices give their source back.
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/AudioClip.h"

namespace platform {

class Log;

class OpenAlOutput : public AudioOutput {
public:
    // Opens the default device; nullptr with a reason when there is none
    // (OpenAL Soft does not fall back to silence by itself).
    static std::unique_ptr<OpenAlOutput> Open(Log* log, std::string* error);
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void Play(uint64_t voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
    void Stop(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;
    bool IsPlaying(uint64_t voice) const override;
    void Update(double realtime) override;

    size_t bufferCount() const { return m_buffers.size(); }
    size_t sourceCount() const { return m_sources.size(); }

private:
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;  // the buffer is stale once the clip is gone
        ALuint buffer = 0;
    };

    OpenAlOutput(ALCdevice* device, ALCcontext* context, Log* log);
    // The clip's buffer, uploading it on first use; 0 when it cannot be played.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    ALuint SourceFor(uint64_t voice);
    void ReleaseSource(ALuint source);
    void Warn(const std::string& message);

    ALCdevice* m_device;
    ALCcontext* m_context;
    Log* m_log;
    std::unordered_map<const AudioClip*, CachedBuffer> m_buffers;
    std::unordered_map<uint64_t, ALuint> m_sources;
};

}  // namespace platform
