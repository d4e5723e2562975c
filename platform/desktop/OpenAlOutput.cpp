#include "platform/desktop/OpenAlOutput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

float ClampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(Log* log, std::string* error)
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no audio device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the audio device refused a context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context, log));
}

OpenAlOutput::OpenAlOutput(ALCdevice* device, ALCcontext* context, Log* log)
    : m_device(device), m_context(context), m_log(log)
{
}

OpenAlOutput::~OpenAlOutput()
{
    for (auto& [voice, source] : m_sources) ReleaseSource(source);
    for (auto& [clip, cached] : m_buffers) alDeleteBuffers(1, &cached.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

void OpenAlOutput::Warn(const std::string& message)
{
    if (m_log) m_log->Warning(message);
}

ALuint OpenAlOutput::BufferFor(const std::shared_ptr<const AudioClip>& clip)
{
    auto it = m_buffers.find(clip.get());
    if (it != m_buffers.end()) {
        if (it->second.clip.lock() == clip) return it->second.buffer;
        // A new clip at a freed clip's address: the old buffer is not ours.
        alDeleteBuffers(1, &it->second.buffer);
        m_buffers.erase(it);
    }
    const int channels = clip->channels;
    if ((channels != 1 && channels != 2) || clip->sampleRate <= 0) {
        Warn("Audio clip '" + clip->name + "' has " + std::to_string(channels) + " channels at " +
             std::to_string(clip->sampleRate) + " Hz; only mono and stereo can play.");
        return 0;
    }
    const size_t frames = clip->samples.size() / size_t(channels);
    const size_t bytes = frames * size_t(channels) * sizeof(int16_t);
    if (frames == 0 || bytes > size_t(std::numeric_limits<ALsizei>::max())) return 0;

    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->samples.data(),
                 ALsizei(bytes), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Warn("Audio clip '" + clip->name + "' could not be loaded into the audio device.");
        return 0;
    }
    m_buffers[clip.get()] = {clip, buffer};
    return buffer;
}

ALuint OpenAlOutput::SourceFor(uint64_t voice)
{
    auto it = m_sources.find(voice);
    if (it != m_sources.end()) return it->second;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this sound is dropped
    m_sources[voice] = source;
    return source;
}

void OpenAlOutput::ReleaseSource(ALuint source)
{
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
}

void OpenAlOutput::Play(uint64_t voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume)
{
    if (!clip) {
        Stop(voice);
        return;
    }
    const ALuint buffer = BufferFor(clip);
    if (!buffer) {
        Stop(voice);
        return;
    }
    const ALuint source = SourceFor(voice);
    if (!source) {
        Warn("No free audio source for '" + clip->name + "'; the sound is skipped.");
        return;
    }
    alSourceStop(source);  // playing again restarts from the beginning
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, ClampVolume(volume));
    alSourcePlay(source);
}

void OpenAlOutput::Stop(uint64_t voice)
{
    auto it = m_sources.find(voice);
    if (it == m_sources.end()) return;
    ReleaseSource(it->second);
    m_sources.erase(it);
}

void OpenAlOutput::SetVolume(uint64_t voice, float volume)
{
    auto it = m_sources.find(voice);
    if (it != m_sources.end()) alSourcef(it->second, AL_GAIN, ClampVolume(volume));
}

bool OpenAlOutput::IsPlaying(uint64_t voice) const
{
    auto it = m_sources.find(voice);
    if (it == m_sources.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlOutput::Update(double /*realtime*/)
{
    // Finished voices hand their source back (the device has a fixed number).
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) {
            ReleaseSource(it->second);
            it = m_sources.erase(it);
        } else {
            ++it;
        }
    }
    // Buffers of clips that are gone; none of them is playing any more,
    // since a sounding source keeps its clip's buffer in use.
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        if (it->second.clip.expired()) {
            bool inUse = false;
            for (const auto& [voice, source] : m_sources) {
                ALint attached = 0;
                alGetSourcei(source, AL_BUFFER, &attached);
                inUse = inUse || ALuint(attached) == it->second.buffer;
            }
            if (!inUse) {
                alDeleteBuffers(1, &it->second.buffer);
                it = m_buffers.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace platform

