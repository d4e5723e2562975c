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

void PlayBlockCompleteSound() {
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayBlockComplete();
}

}  // namespace

// ---------------------------------------------------------------- look

LazyPiece<platform::Animator>& TovUnitColorable::FlowerFor(eUnitColor color) {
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
        flower->SetShown(*this, false);
    AniForFlower = FlowerFor(unitColor).SetShown(*this, true);
}

void TovUnitColorable::MakeUnitOutfit() {
    ChooseFlower(UnitInfo.UnitColor);
    Color_Rainbow.SetShown(*this, IsRainbow());
}

void TovUnitColorable::SetMovable(bool isMovable) {
    TovUnit::SetMovable(isMovable);
    m_rainbowShown = false;  // the body to paint may be the other one now
    platform::GameObject* shortBody = ObjectTobe_Short.SetShown(*this, isMovable);
    if (ObjectTobe_Long) ObjectTobe_Long->SetActive(!isMovable);
    ObjectForColorToBePainted = isMovable ? shortBody : ObjectTobe_Long.get();
}

void TovUnitColorable::SetMaterial() {
    m_rainbowShown = false;  // the body and ring take the wanted colour again
    SetMainMaterialToObject(ObjectForColorToBePainted.get(), UnitInfo.UnitColor);
    ColorRing(UnitInfo.UnitColor);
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

void TovUnitColorable::ColorRing(eUnitColor color) {
    m_ringColor = color;
    SetMainMaterialToObject(TargetForComplete.IfMade(), color);
}

platform::GameObject* TovUnitColorable::SatisfiedRing() {
    const bool fresh = !TargetForComplete.IsMade();
    platform::GameObject* ring = TargetForComplete.Get(*this);
    if (fresh && ring && m_ringColor) SetMainMaterialToObject(ring, *m_ringColor);
    return ring;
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
    // The list keeps its storage from bloom to bloom (a bloom comes with a move).
    m_treeEffects.clear();
    object.GetComponentsInChildren<platform::ParticleEffect>(m_treeEffects);
    for (auto* effect : m_treeEffects) effect->Play();
}

// ---------------------------------------------------------------- completion check

bool TovUnitColorable::SatisfiedBy(eUnitColor onCell) const {
    if (IsRainbow() && onCell != eUnitColor::None) return true;
    if (onCell == eUnitColor::Transparent) return true;  // rainbow on the cell satisfies any target
    return onCell == UnitInfo.UnitColor;
}

bool TovUnitColorable::CheckColorable_BlendLayer(TovGrid& grid) { return SatisfiedBy(CellColor(grid, PosInGrid)); }

TovUnitColorable::CellColors TovUnitColorable::ReadCell(TovGrid& grid, TovPoint2D pos) {
    // One look at the tile for all five colours (a missing tile shows none).
    CellColors cell;
    const TovBlendingTile* tile = grid.BlendingSystem ? grid.BlendingSystem->Tile(pos) : nullptr;
    if (!tile) return cell;
    cell.onCell = tile->Color;
    // What entered from a side travels away from it.
    const auto travelling = [tile](eUnitDirection direction) { return tile->EffectedColors[SideSlot(direction)].Color; };
    cell.arriving[0] = travelling(eUnitDirection::Bottom);
    cell.arriving[1] = travelling(eUnitDirection::Right);
    cell.arriving[2] = travelling(eUnitDirection::Left);
    cell.arriving[3] = travelling(eUnitDirection::Top);
    return cell;
}

bool TovUnitColorable::CheckState(TovGrid& grid) {
    m_readWrites = 0;
    const CellColors cell = ReadCell(grid, PosInGrid);
    ShowBlend(cell);
    return BloomFor(cell.onCell);
}

bool TovUnitColorable::BloomFor(eUnitColor onCell) {
    const bool complete = SatisfiedBy(onCell);
    ChangedThisTime = complete && !PrevCompleteState;
    PrevCompleteState = complete;
    ChangeState(complete, ChangedThisTime);
    return complete;
}

bool TovUnitColorable::CheckStateOfCell(TovGrid& grid, uint64_t cellWrites) {
    if (cellWrites == 0 || cellWrites != m_readWrites || !BlendStillShown()) {
        const bool complete = CheckState(grid);
        m_readWrites = cellWrites;
        return complete;
    }
    // The tile holds what was read and shown last time: CheckState with the
    // reading and the showing left out (the showing would only note a
    // rainbow target's colour now on its cell).
    const eUnitColor onCell = m_shownBlend[4];
    if (IsRainbow()) tempNowColor = onCell;
    return BloomFor(onCell);
}

bool TovUnitColorable::BlendStillShown() const {
    if (!m_blendShown || m_shownBy != TovUnitMaterialManager_Texture::Instance) return false;
    return !IsRainbow() || (m_rainbowShown && m_shownRainbow == m_shownBlend[4]);
}

void TovUnitColorable::CheckBlendState(TovGrid& grid) {
    m_readWrites = 0;
    ShowBlend(ReadCell(grid, PosInGrid));
}

void TovUnitColorable::ShowBlend(const CellColors& cell) {
    const void* manager = TovUnitMaterialManager_Texture::Instance;
    if (manager != m_shownBy) m_blendShown = m_rainbowShown = false;
    m_shownBy = manager;
    // Colour by colour: the cell was just written that way, and reading it
    // back as one wider block would wait for those writes to land.
    const bool same = cell.arriving[0] == m_shownBlend[0] && cell.arriving[1] == m_shownBlend[1] &&
                      cell.arriving[2] == m_shownBlend[2] && cell.arriving[3] == m_shownBlend[3] &&
                      cell.onCell == m_shownBlend[4];
    if (!m_blendShown || !same) {
        // Each quadrant shows what entered from its side.
        SetGradientMaterialToObject(Blend_Top.get(), cell.arriving[0]);
        SetGradientMaterialToObject(Blend_Left.get(), cell.arriving[1]);
        SetGradientMaterialToObject(Blend_Right.get(), cell.arriving[2]);
        SetGradientMaterialToObject(Blend_Bottom.get(), cell.arriving[3]);
        SetGradientMainMaterialToObject(Blend_Result.get(), cell.onCell);
        for (size_t i = 0; i < 4; ++i) m_shownBlend[i] = cell.arriving[i];
        m_shownBlend[4] = cell.onCell;
        m_blendShown = manager != nullptr;
    }
    if (!IsRainbow()) return;
    tempNowColor = cell.onCell;
    if (m_rainbowShown && m_shownRainbow == tempNowColor) return;
    ColorRing(tempNowColor);
    SetMainMaterialToObject(ObjectForColorToBePainted.get(), tempNowColor);
    m_shownRainbow = tempNowColor;
    m_rainbowShown = manager != nullptr;
}

void TovUnitColorable::ShowFlowerOn(bool on) {
    platform::Animator* flower = AniForFlower.get();
    if (!flower) return;
    // Only this target sets its flowers' "On": the flower it was last set on keeps it.
    if (m_flowerSet.get() == flower && m_flowerOn == on) return;
    flower->SetBool("On", on);
    m_flowerSet = flower;
    m_flowerOn = on;
}

void TovUnitColorable::SetColoredTrigger(platform::Animator& animator, bool activate) {
    if (m_triggeredOn.get() == &animator && m_triggeredActivate == activate &&
        animator.TriggerChanges() == m_triggerChangesThen)
        return;
    animator.SetTrigger(activate ? "Activate" : "Deactivate");
    if (m_triggeredOn.get() != &animator) m_triggeredOn = &animator;
    m_triggeredActivate = activate;
    m_triggerChangesThen = animator.TriggerChanges();
}

void TovUnitColorable::ChangeState(bool isComplete, bool changedThisTime) {
    if (!isComplete) {
        TargetForComplete.SetShown(*this, false);
        if (platform::Animator* colored = AniForColored.get(); colored && colored->gameObject().activeSelf())
            SetColoredTrigger(*colored, false);
        ShowFlowerOn(false);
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
    if (platform::GameObject* ring = SatisfiedRing()) ring->SetActive(true);
    if (platform::Animator* colored = AniForColored.get()) SetColoredTrigger(*colored, true);
    ShowFlowerOn(true);
    if (bloomNow && !IsRainbow()) PlayTreeEffect();
}
