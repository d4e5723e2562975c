#pragma once
// The world map's look: a card in the middle of the screen with the title,
// how many stages are cleared, a close button, the stage buttons in rows of
// ten, a key to the three button looks and, when the stages fill more than
// one page, page arrows. Also the stage button template "PreFab/UI/StageButton"
// with its layout values.
class TovUIInGame;

namespace platform { class Engine; }

namespace content {
void RegisterStageButtonTemplate(platform::Engine& engine);
void BuildWorldMap(TovUIInGame& ui, int stageCount);
}  // namespace content
