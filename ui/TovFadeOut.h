#pragma once
// TovFadeOut: the black full-screen curtain of stage changes (and of the
// title and ending scenes). Its opacity changes per fixed step by the speed,
// towards black while fading out and towards clear while fading in, and
// rests at the end it reached. The curtain catches the pointer while shown,
// so nothing under it can be tapped during a change. Its widget is the
// black sprite itself.
#include "platform/Ref.h"
#include "platform/UiSprite.h"
#include "ui/TovUIElement.h"

class TovFadeOut : public TovUIElement {
public:
    enum class eFadeOutMode : int32_t { Normal = 0, FadeOut = 1, Fade = 2, FadeIn = 3 };

    eFadeOutMode FadeOutMode = eFadeOutMode::Normal;
    platform::Ref<platform::UiSprite> BlackCurtain;  // the element's widget
    float FadeInOutSpeed = 1;                        // alpha per second
    int Depth = 1000;                                // above every menu

    void FixedUpdate() override;

    void DoBlackCurtain() { SetAlpha(1); }
    void DoClearCurtain() { SetAlpha(0); }
    void DoFadeOut(float fadeInOutTime);
    void DoFadeIn(float fadeInOutTime);

    float alpha() const;
    void SetAlpha(float alpha);

protected:
    platform::Ref<platform::UiWidget> CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) override;

private:
    static float SpeedFor(float fadeInOutTime) { return fadeInOutTime == 0 ? 1.0f : 1.0f / fadeInOutTime; }
};
