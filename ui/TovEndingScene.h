#pragma once
// TovEndingScene: the ending, shown after the last stage. It starts black
// and fades in over four seconds, then plays the ending music; the back key
// (Escape or Home) fades it out over two seconds, stops the music and, a
// second of real time later, loads the title. A touch does not leave it.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class TovCamera;
class TovUIEndingScene;

class TovEndingScene : public platform::Component {
public:
    static constexpr float kWaitBeforeTitleSeconds = 1.0f;  // real time

    platform::Ref<TovCamera> InGameCamera;
    platform::Ref<TovUIEndingScene> UIEndingScene;
    bool InputLock = true;  // the back key is ignored while set

    void Awake() override;
    void Start() override;
    void Update() override;

    void GoToTitleScene();

private:
    platform::Routine LoadTitle();
};
