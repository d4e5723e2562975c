#pragma once
// TovTitleScene: the title. It starts black and fades in; then the first
// touch (or click) fades it out and, a second of real time later, loads the
// main scene. Touches during the fade-in and after the first are ignored.
// The title music starts from its beginning when the fade-in ends and runs
// on into play.
//
// When created it makes sure the sound player and the platform service
// manager exist (both are kept for the whole run) and sets the scene camera
// up: the close iso view shared with the ending.
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class TovCamera;
class TovUITitleScene;

// The title and ending scenes' camera: a close iso view over the board.
void SetUpSceneCamera(TovCamera* camera);

class TovTitleScene : public platform::Component {
public:
    static constexpr float kWaitBeforeMainSeconds = 1.0f;  // real time

    platform::Ref<platform::Animator> TitleAnimator;  // its bool "Active" is set once the title is shown
    platform::Ref<TovCamera> InGameCamera;
    platform::Ref<TovUITitleScene> UITitleScene;
    bool InputLock = true;  // a touch is ignored while set

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    platform::Routine LoadMainScene();
};

// Quits the game when Escape goes down (on the title: leaving the game from
// its first screen).
class QuitScript : public platform::Component {
public:
    void Update() override;
};
