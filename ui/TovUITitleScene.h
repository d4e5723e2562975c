#pragma once
// TovUITitleScene / TovUIEndingScene: the curtains of the title and ending
// scenes. Each scene starts fully black and fades in; leaving fades out to
// black, and the curtain stays black until the next scene takes over.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "ui/TovFadeOut.h"

class TovUITitleScene : public platform::Component {
public:
    using callback = std::function<void()>;

    platform::Ref<TovFadeOut> BlackCurtain;
    float FadeInOutTime = 1;  // seconds, each way

    // Shows the curtain fully black.
    void Initialize();
    void OnTitleSceneStart_FadeIn(callback onFadeInEnd) { FadeIn(std::move(onFadeInEnd)); }
    void GoToMainScene_FadeOut(callback onFadedOut) { FadeOut(std::move(onFadedOut)); }
    void FadeIn(callback onFadeInEnd);
    void FadeOut(callback onFadedOut);

private:
    platform::Routine FadeInRoutine(callback onFadeInEnd);
    platform::Routine FadeOutRoutine(callback onFadedOut);
};

class TovUIEndingScene : public platform::Component {
public:
    using callback = std::function<void()>;

    platform::Ref<TovFadeOut> BlackCurtain;
    float FadeInTime = 4;   // seconds
    float FadeOutTime = 2;  // seconds

    void Initialize();
    void OnEndingSceneStart_FadeIn(callback onFadeInEnd) { FadeIn(std::move(onFadeInEnd)); }
    void GoToTitleScene_FadeOut(callback onFadedOut) { FadeOut(std::move(onFadedOut)); }
    void FadeIn(callback onFadeInEnd);
    void FadeOut(callback onFadedOut);

private:
    platform::Routine FadeInRoutine(callback onFadeInEnd);
    platform::Routine FadeOutRoutine(callback onFadedOut);
};
