#include "ui/TovScreenEffect.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Renderers.h"

void TovScreenEffect::Awake() {
    if (BGObject) BGObject->SetActive(true);
    IsActive = false;
    // The surface starts with the first candidate, so every reset has a material to clear.
    if (!BGMaterialForAlpha && !BGMaterials.empty()) BGMaterialForAlpha = BGMaterials.front();
}

void TovScreenEffect::GameClear() {
    if (BGMaterials.empty()) {
        engine().log().Error("TovScreenEffect : BGMaterials is empty");
        return;
    }
    const int count = static_cast<int>(BGMaterials.size());
    // 0 .. count - 2: the last material is kept out of the draw (one alone is always chosen).
    const int index = engine().application().RandomRange(0, std::max(1, count - 1));
    BGMaterialForAlpha = BGMaterials[static_cast<size_t>(index)];
    if (BGObject)
        if (auto* renderer = BGObject->GetComponent<platform::MeshRenderer>()) renderer->SetSharedMaterial(BGMaterialForAlpha);
    IsActive = true;
    StartCoroutine(FadeRoutine(++m_fadeGeneration));
}

platform::Routine TovScreenEffect::FadeRoutine(int generation) {
    const double started = engine().time().time;
    // A newer clear takes the surface over; this fade then just ends.
    while (IsActive && generation == m_fadeGeneration && engine().time().time - started < kFadeRoutineSeconds) {
        BGColor = {1, 1, 1, std::min(1.0f, static_cast<float>(engine().time().time - started))};
        ApplyColor();
        co_await platform::NextFrame{};
    }
    if (generation == m_fadeGeneration) IsActive = false;
    engine().log().Info("Light transition complete");
}

void TovScreenEffect::Reset() {
    engine().log().Info("Screen Effect Reset\n");
    IsActive = false;
    BGColor = {1, 1, 1, 0};
    ApplyColor();
}

void TovScreenEffect::ApplyColor() {
    if (BGMaterialForAlpha) BGMaterialForAlpha->mainColor = BGColor;
}
