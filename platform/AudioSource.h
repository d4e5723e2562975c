#pragma once
// AudioSource: plays one clip at a time through the engine's audio output.
#include <memory>

#include "platform/AudioClip.h"
#include "platform/Component.h"

namespace platform {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1;

    void Play();  // from the start
    void Stop();
    bool isPlaying() const;
    void SetVolume(float value);

    void OnDisable() override { Stop(); }

private:
    uint64_t Voice() const { return reinterpret_cast<uintptr_t>(this); }
};

}  // namespace platform
