#pragma once
// The game's two pieces of music, composed in code: each is a loop of
// eight bars whose last bar leads back into the first, rendered so the
// tails of the last notes ring on over the loop's start.
#include <memory>

#include "platform/AudioClip.h"

namespace content {

// Calm theme of the title and of play, in C major (about 20 s).
std::shared_ptr<const platform::AudioClip> ComposeTitleTheme();
// Warm, slower theme of the ending, in F major (about 23 s).
std::shared_ptr<const platform::AudioClip> ComposeEndingTheme();

}  // namespace content
