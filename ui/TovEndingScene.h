#pragma once
// TovEndingScene: the ending, shown after the last stage. The back key
// (Escape or Home) leads back to the title after a second of real time; a
// touch does not leave it.
#include "platform/Component.h"
#include "platform/Routine.h"

class TovEndingScene : public platform::Component {
public:
    static constexpr float kWaitBeforeTitleSeconds = 1.0f;  // real time

    bool InputLock = true;  // the back key is ignored while set

    void Awake() override;
    void Start() override;
    void Update() override;

    void GoToTitleScene();

private:
    platform::Routine LoadTitle();
};
