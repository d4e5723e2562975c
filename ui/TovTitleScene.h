#pragma once
// TovTitleScene: the title. Once it has started, the first touch (or click)
// starts the music's run into play: after a second of real time the main
// scene is loaded. Later touches are ignored.
#include "platform/Component.h"
#include "platform/Routine.h"

class TovTitleScene : public platform::Component {
public:
    static constexpr float kWaitBeforeMainSeconds = 1.0f;  // real time

    bool InputLock = true;  // a touch is ignored while set

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    platform::Routine GoToMainScene();
};
