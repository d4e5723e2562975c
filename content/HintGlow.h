#pragma once
// The look of the in-game hint's marks: a glowing ring round the block on
// the floor and a small arrow floating over it that points down at it; the
// turn mark is a round arrow floating higher. Each piece has a dark rim
// round a warm bright body, so it reads on the pale floor, on every tile
// colour and in the gold light of a clear alike. The ring breathes, the
// arrow bobs and always faces the camera.
#include "input/TovPlayHint.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class TovGameManager;
class TovUIInGame;
class TovUnit;

namespace content {

class HintGlow : public platform::Component {
public:
    static constexpr float kBreathsPerSecond = 0.8f;

    platform::Ref<platform::GameObject> ring;    // optional
    platform::Ref<platform::GameObject> marker;  // optional, a camera-facing quad
    float markerHeight = 1;                      // of the marker's centre over the unit's floor
    bool rock = false;                           // the turn mark rocks to and fro

    void Update() override;

private:
    float m_time = 0;
};

// The mark of `kind` as a child of the unit's object (it moves and goes with it).
platform::GameObject* BuildHintMark(TovUnit& unit, TovPlayHint::eMark kind);

// The play hint on `object`, wired to the game's board, play input and load
// search, wearing these marks, and asked by the menu's hint button.
TovPlayHint* BuildPlayHint(platform::GameObject& object, TovGameManager& game, TovUIInGame& ui);

}  // namespace content
