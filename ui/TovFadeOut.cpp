#include "ui/TovFadeOut.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/UiRoot.h"

platform::Ref<platform::UiWidget> TovFadeOut::CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) {
    BlackCurtain = ui.Create<platform::UiSprite>(gameObject().name, parent);
    BlackCurtain->spriteName = "Fill";
    BlackCurtain->cornerRadius = 0;
    BlackCurtain->layout = platform::UiLayout::Stretched();
    BlackCurtain->depth = Depth;
    BlackCurtain->color = platform::Color::Black();
    BlackCurtain->color.a = 0;  // clear at creation
    return BlackCurtain;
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
