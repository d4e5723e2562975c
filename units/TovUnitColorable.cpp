#include "units/TovUnitColorable.h"

#include <vector>

#include "grid/TovBlendingSystem.h"
#include "grid/TovGrid.h"
#include "ui/TovSoundPlayer.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace {

eUnitColor CellColor(TovGrid& grid, TovPoint2D pos) {
    return grid.BlendingSystem ? grid.BlendingSystem->GetColor(pos) : eUnitColor::None;
}

eUnitColor ArrivingColor(TovGrid& grid, TovPoint2D pos, eUnitDirection travelling) {
    return grid.BlendingSystem ? grid.BlendingSystem->GetColor_ByDirection(pos, travelling) : eUnitColor::None;
}

void PlayBlockCompleteSound() {
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayBlockComplete();
}

}  // namespace

// ---------------------------------------------------------------- look

platform::Ref<platform::Animator>& TovUnitColorable::FlowerFor(eUnitColor color) {
    switch (color) {
        case eUnitColor::Red: return AniForFlower_Red;
        case eUnitColor::Orange: return AniForFlower_Orange;
        case eUnitColor::Lime: return AniForFlower_YellowGreen;
        case eUnitColor::Green: return AniForFlower_Green;
        case eUnitColor::Emerald: return AniForFlower_BlueGreen;
        case eUnitColor::Blue: return AniForFlower_Blue;
        case eUnitColor::Marine: return AniForFlower_Marine;
        case eUnitColor::Purple: return AniForFlower_Purple;
        case eUnitColor::Magenta: return AniForFlower_Magenta;
        default: return AniForFlower_Yellow;  // Yellow and every colour without a flower of its own
    }
}

void TovUnitColorable::ChooseFlower(eUnitColor unitColor) {
    for (auto* flower : {&AniForFlower_Blue, &AniForFlower_BlueGreen, &AniForFlower_Green, &AniForFlower_Magenta,
                         &AniForFlower_Marine, &AniForFlower_Orange, &AniForFlower_Purple, &AniForFlower_Red,
                         &AniForFlower_Yellow, &AniForFlower_YellowGreen})
        if (*flower) (*flower)->gameObject().SetActive(false);
    AniForFlower = FlowerFor(unitColor);
    if (AniForFlower) AniForFlower->gameObject().SetActive(true);
}

void TovUnitColorable::MakeUnitOutfit() {
    ChooseFlower(UnitInfo.UnitColor);
    if (Color_Rainbow) Color_Rainbow->SetActive(IsRainbow());
}

void TovUnitColorable::SetMovable(bool isMovable) {
    TovUnit::SetMovable(isMovable);
    if (ObjectTobe_Short) ObjectTobe_Short->SetActive(isMovable);
    if (ObjectTobe_Long) ObjectTobe_Long->SetActive(!isMovable);
    ObjectForColorToBePainted = isMovable ? ObjectTobe_Short : ObjectTobe_Long;
}

void TovUnitColorable::SetMaterial() {
    SetMainMaterialToObject(ObjectForColorToBePainted.get(), UnitInfo.UnitColor);
    SetMainMaterialToObject(TargetForComplete.get(), UnitInfo.UnitColor);
    TintTreeEffect(UnitInfo.UnitColor);
}

void TovUnitColorable::SetMainMaterialToObject(platform::GameObject* target, eUnitColor color) {
    TovUnitMaterialManager_Texture::SetMainMaterialToObject(target, color);
}

void TovUnitColorable::SetGradientMaterialToObject(platform::GameObject* target, eUnitColor color) {
    TovUnitMaterialManager_Texture::SetGradientMaterialToObject(target, color);
}

void TovUnitColorable::SetGradientMainMaterialToObject(platform::GameObject* target, eUnitColor color) {
    TovUnitMaterialManager_Texture::SetGradientMainMaterialToObject(target, color);
}

void TovUnitColorable::TintTreeEffect(eUnitColor color) {
    if (!TreeEffectMaterialObject) return;
    const platform::Color tint = TovUnitMaterialManager_Texture::ConvertEnumToColor(color);
    if (auto* renderer = TreeEffectMaterialObject->GetComponent<platform::MeshRenderer>())
        renderer->material().mainColor = tint;
    if (auto* effect = TreeEffectMaterialObject->GetComponent<platform::ParticleEffect>()) effect->startColor = tint;
}

void TovUnitColorable::PlayTreeEffect() {
    if (!TreeEffect) return;
    platform::GameObject& object = TreeEffect->gameObject();
    object.SetActive(true);
    std::vector<platform::ParticleEffect*> effects;
    object.GetComponentsInChildren<platform::ParticleEffect>(effects);
    for (auto* effect : effects) effect->Play();
}

// ---------------------------------------------------------------- completion check

bool TovUnitColorable::CheckColorable_BlendLayer(TovGrid& grid) {
    const eUnitColor onCell = CellColor(grid, PosInGrid);
    if (IsRainbow() && onCell != eUnitColor::None) return true;
    if (onCell == eUnitColor::Transparent) return true;  // rainbow on the cell satisfies any target
    return onCell == UnitInfo.UnitColor;
}

bool TovUnitColorable::CheckState(TovGrid& grid) {
    const bool complete = CheckColorable_BlendLayer(grid);
    ChangedThisTime = complete && !PrevCompleteState;
    PrevCompleteState = complete;
    CheckBlendState(grid);
    ChangeState(complete, ChangedThisTime);
    return complete;
}

void TovUnitColorable::CheckBlendState(TovGrid& grid) {
    // Each quadrant shows what entered from its side, i.e. what travels away from it.
    SetGradientMaterialToObject(Blend_Top.get(), ArrivingColor(grid, PosInGrid, eUnitDirection::Bottom));
    SetGradientMaterialToObject(Blend_Left.get(), ArrivingColor(grid, PosInGrid, eUnitDirection::Right));
    SetGradientMaterialToObject(Blend_Right.get(), ArrivingColor(grid, PosInGrid, eUnitDirection::Left));
    SetGradientMaterialToObject(Blend_Bottom.get(), ArrivingColor(grid, PosInGrid, eUnitDirection::Top));
    SetGradientMainMaterialToObject(Blend_Result.get(), CellColor(grid, PosInGrid));
    if (!IsRainbow()) return;
    tempNowColor = CellColor(grid, PosInGrid);
    SetMainMaterialToObject(TargetForComplete.get(), tempNowColor);
    SetMainMaterialToObject(ObjectForColorToBePainted.get(), tempNowColor);
}

void TovUnitColorable::ChangeState(bool isComplete, bool changedThisTime) {
    if (!isComplete) {
        if (TargetForComplete) TargetForComplete->SetActive(false);
        if (AniForColored && AniForColored->gameObject().activeSelf()) AniForColored->SetTrigger("Deactivate");
        if (AniForFlower) AniForFlower->SetBool("On", false);
        if (TreeEffect) TreeEffect->gameObject().SetActive(false);
        if (IsRainbow()) prevNowColor = eUnitColor::None;
        return;
    }
    bool bloomNow = changedThisTime;
    if (IsRainbow()) {
        // A rainbow target re-blooms whenever the colour that satisfies it changes.
        bloomNow = tempNowColor != prevNowColor;
        if (bloomNow) {
            ChooseFlower(tempNowColor);
            prevNowColor = tempNowColor;
            TintTreeEffect(tempNowColor);
        }
    }
    if (bloomNow) PlayBlockCompleteSound();
    if (bloomNow && IsRainbow()) PlayTreeEffect();
    if (TargetForComplete) TargetForComplete->SetActive(true);
    if (AniForColored) AniForColored->SetTrigger("Activate");
    if (AniForFlower) AniForFlower->SetBool("On", true);
    if (bloomNow && !IsRainbow()) PlayTreeEffect();
}
