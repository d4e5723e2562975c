/*
 * Runs the black curtains of the title and ending scenes as coroutines. Initialize puts the
 * curtain up, FadeIn clears and hides it, and FadeOut brings it back and leaves it up. The title
 * scene sets the curtain's mode and speed itself, while the ending scene hands it the seconds.
 * With no curtain set, the waits and callbacks still happen.
 */
#include "ui/TovUITitleScene.h"

#include "platform/GameObject.h"

namespace {

// Turns seconds into a rate per second: 2 gives 0.5. Zero gives 1, which avoids dividing by it.
float SpeedFor(float seconds) { return seconds == 0 ? 1.0f : 1.0f / seconds; }

void ShowBlack(const platform::Ref<TovFadeOut>& curtain) {
    if (!curtain) return;
    curtain->gameObject().SetActive(true);
    curtain->DoBlackCurtain();
}

}  // namespace

void TovUITitleScene::Initialize() { ShowBlack(BlackCurtain); }

void TovUITitleScene::FadeIn(callback onFadeInEnd) { StartCoroutine(FadeInRoutine(std::move(onFadeInEnd))); }

void TovUITitleScene::FadeOut(callback onFadedOut) { StartCoroutine(FadeOutRoutine(std::move(onFadedOut))); }

// The callback is taken by value, so the coroutine owns it across the wait.
platform::Routine TovUITitleScene::FadeInRoutine(callback onFadeInEnd) {
    if (BlackCurtain) {
        BlackCurtain->FadeOutMode = TovFadeOut::eFadeOutMode::FadeIn;
        BlackCurtain->FadeInOutSpeed = SpeedFor(FadeInOutTime);
    }
    co_await platform::WaitForSeconds{FadeInOutTime};
    if (BlackCurtain) {
        // The wait runs apart from the curtain's own fade, so the end state is set outright.
        BlackCurtain->SetAlpha(0);
        BlackCurtain->gameObject().SetActive(false);
    }
    if (onFadeInEnd) onFadeInEnd();
}

platform::Routine TovUITitleScene::FadeOutRoutine(callback onFadedOut) {
    if (BlackCurtain) {
        BlackCurtain->gameObject().SetActive(true);
        BlackCurtain->FadeOutMode = TovFadeOut::eFadeOutMode::FadeOut;
        BlackCurtain->FadeInOutSpeed = SpeedFor(FadeInOutTime);
    }
    co_await platform::WaitForSeconds{FadeInOutTime};
    if (onFadedOut) onFadedOut();
}

void TovUIEndingScene::Initialize() { ShowBlack(BlackCurtain); }

void TovUIEndingScene::FadeIn(callback onFadeInEnd) { StartCoroutine(FadeInRoutine(std::move(onFadeInEnd))); }

void TovUIEndingScene::FadeOut(callback onFadedOut) { StartCoroutine(FadeOutRoutine(std::move(onFadedOut))); }

platform::Routine TovUIEndingScene::FadeInRoutine(callback onFadeInEnd) {
    if (BlackCurtain) BlackCurtain->DoFadeIn(FadeInTime);
    co_await platform::WaitForSeconds{FadeInTime};
    if (BlackCurtain) {
        BlackCurtain->DoClearCurtain();
        BlackCurtain->gameObject().SetActive(false);
    }
    if (onFadeInEnd) onFadeInEnd();
}

platform::Routine TovUIEndingScene::FadeOutRoutine(callback onFadedOut) {
    if (BlackCurtain) {
        // FadeInRoutine left the object inactive, so it must be switched on again first.
        BlackCurtain->gameObject().SetActive(true);
        BlackCurtain->DoFadeOut(FadeOutTime);
    }
    co_await platform::WaitForSeconds{FadeOutTime};
    if (onFadedOut) onFadedOut();
}
