#include "platform/AudioSource.h"

#include "platform/Engine.h"

namespace platform {

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    engine().audio().Play(Voice(), clip, loop, volume);
}

void AudioSource::Stop() { engine().audio().Stop(Voice()); }

bool AudioSource::isPlaying() const { return engine().audio().IsPlaying(Voice()); }

void AudioSource::SetVolume(float value) {
    volume = value;
    engine().audio().SetVolume(Voice(), value);
}

}  // namespace platform
