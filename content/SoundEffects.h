#pragma once
// The game's short sound effects, synthesised in code. Each is a one-shot
// a fraction of a second long (the clear fanfare about two seconds).
#include <memory>

#include "platform/AudioClip.h"

namespace content {

using SoundClip = std::shared_ptr<const platform::AudioClip>;

SoundClip MakePickUpSound();             // a quick rising blip
SoundClip MakeSetDownSound();            // a soft two-note mallet fall
SoundClip MakeCantMoveSound();           // a low, muted double bump
SoundClip MakeColorChangeSound();        // a bright upward sparkle
SoundClip MakeRayRotationSound();        // a short swish upwards
SoundClip MakeMultipleRayRotationSound();// the swish as a chord of three
SoundClip MakeReflectorRotationSound();  // a metallic ting
SoundClip MakeGrowUpSound(int step);     // step 1..4, rising in pitch
SoundClip MakeMenuClickSound();          // a light tick
SoundClip MakeClearSound();              // an arpeggio into a held chord
SoundClip MakeBlockCompleteSound();      // a two-note chime

}  // namespace content
