#include "ui/TovFadeOut.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/UiRoot.h"

void TovFadeOut::Awake() {
    if (!BlackCurtain) {
        BlackCurtain = engine().ui().Create<platform::UiSprite>(gameObject().name);
        BlackCurtain->spriteName = "Fill";
        BlackCurtain->cornerRadius = 0;
        BlackCurtain->layout = platform::UiLayout::Stretched();
        BlackCurtain->depth = Depth;
        m_ownsCurtain = true;
    }
    BlackCurtain->color = platform::Color::Black();
    SetAlpha(0);
}

void TovFadeOut::OnEnable() {
    if (BlackCurtain) BlackCurtain->SetActive(true);
}

void TovFadeOut::OnDisable() {
    if (BlackCurtain) BlackCurtain->SetActive(false);
}

void TovFadeOut::OnDestroy() {
    if (m_ownsCurtain && BlackCurtain) engine().ui().Destroy(BlackCurtain);
}

float TovFadeOut::alpha() const { return BlackCurtain ? BlackCurtain->color.a : 0.0f; }

void TovFadeOut::SetAlpha(float alpha) {
    if (BlackCurtain) BlackCurtain->color.a = alpha;
}

void TovFadeOut::DoFadeOut(float fadeInOutTime) {
    FadeOutMode = eFadeOutMode::FadeOut;
    FadeInOutSpeed = SpeedFor(fadeInOutTime);
}

void TovFadeOut::DoFadeIn(float fadeInOutTime) {
    FadeOutMode = eFadeOutMode::FadeIn;
    FadeInOutSpeed = SpeedFor(fadeInOutTime);
}

void TovFadeOut::FixedUpdate() {
    const float step = static_cast<float>(engine().time().fixedDeltaTime()) * FadeInOutSpeed;
    if (FadeOutMode == eFadeOutMode::FadeIn) SetAlpha(std::max(0.0f, alpha() - step));
    else if (FadeOutMode == eFadeOutMode::FadeOut) SetAlpha(std::min(1.0f, alpha() + step));
}
