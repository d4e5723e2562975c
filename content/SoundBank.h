#pragma once
// The game's sounds and the sound player's template. Every clip is
// synthesised in code once per run and shared, immutable, from then on. Depends on the engine layer and on
// ui/TovSoundPlayer. To add a sound: write its maker (SoundEffects or
// Music), add a clip to SoundBank, and give the sound player a source for
// it in the template's source table.
#include <memory>

#include "platform/AudioClip.h"

namespace platform { class Engine; }

namespace content {

struct SoundBank {
    using Clip = std::shared_ptr<const platform::AudioClip>;
    Clip titleTheme;   // looping
    Clip endingTheme;  // looping
    Clip pickUp;
    Clip setDown;
    Clip cantMove;
    Clip colorChange;
    Clip rayRotation;
    Clip multipleRayRotation;
    Clip reflectorRotation;
    Clip growUp1;
    Clip growUp2;
    Clip growUp3;
    Clip growUp4;
    Clip menuClick;
    Clip clear;
    Clip blockComplete;
};

// The bank of the run. Synthesis starts on worker threads with
// StartSoundSynthesis (or with the first call here, which waits for it);
// after UseSilentSounds the clips are named but hold no samples, for a run
// without a sound device, so nothing is synthesised at all.
const SoundBank& GetSoundBank();
void StartSoundSynthesis();
void UseSilentSounds();
// A freshly synthesised bank (for measuring the synthesis).
SoundBank SynthesiseSoundBank();

// "PreFab/AudioManager": the TovSoundPlayer on a root object and one child
// object per sound, each with an AudioSource holding its clip and volume.
void RegisterAudioManagerTemplate(platform::Engine& engine);

}  // namespace content
