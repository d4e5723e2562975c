#pragma once
// The scenes around play: the logo at launch, the title and the ending.
// Each is one object with its scene component and its screen.
namespace platform { class Engine; }

namespace content {
void BuildLogoScene(platform::Engine& engine);
void BuildTitleScene(platform::Engine& engine);
void BuildEndingScene(platform::Engine& engine);
}  // namespace content
