#pragma once
// A target block: wants one colour. After each rebuild of the colour layer
// the grid asks it (CheckState) whether the colour on its cell satisfies it;
// it then blooms or wilts, plays its sound and effect on the change, and
// shows on its quadrant pieces the colour arriving from each side. The
// pieces only some states show (the short body, the rainbow coat, the ring,
// the flowers but the one in use) are made when first shown.
#include <array>
#include <optional>
#include <vector>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Renderers.h"
#include "units/LazyPiece.h"
#include "units/TovUnit.h"

class TovUnitColorable : public TovUnit {
public:
    platform::Ref<platform::GameObject> ObjectForColorToBePainted;  // short or tall body
    LazyPiece<platform::GameObject> ObjectTobe_Short;  // made when the target is first movable
    platform::Ref<platform::GameObject> ObjectTobe_Long;
    LazyPiece<platform::GameObject> TargetForComplete;  // shown while satisfied; see SatisfiedRing
    bool PrevCompleteState = false;
    bool ChangedThisTime = false;
    LazyPiece<platform::GameObject> Color_Rainbow;
    platform::Ref<platform::Animator> AniForColored;  // triggers "Activate", "Deactivate"
    platform::Ref<platform::Animator> AniForFlower;   // the flower in use
    // The ten flowers, each an animator on its own object (bool "On").
    LazyPiece<platform::Animator> AniForFlower_Blue;
    LazyPiece<platform::Animator> AniForFlower_BlueGreen;
    LazyPiece<platform::Animator> AniForFlower_Green;
    LazyPiece<platform::Animator> AniForFlower_Magenta;
    LazyPiece<platform::Animator> AniForFlower_Marine;
    LazyPiece<platform::Animator> AniForFlower_Orange;
    LazyPiece<platform::Animator> AniForFlower_Purple;
    LazyPiece<platform::Animator> AniForFlower_Red;
    LazyPiece<platform::Animator> AniForFlower_Yellow;
    LazyPiece<platform::Animator> AniForFlower_YellowGreen;
    platform::Ref<platform::GameObject> Blend_Top;
    platform::Ref<platform::GameObject> Blend_Left;
    platform::Ref<platform::GameObject> Blend_Right;
    platform::Ref<platform::GameObject> Blend_Bottom;
    platform::Ref<platform::GameObject> Blend_Result;
    eUnitColor tempNowColor = eUnitColor::None;  // rainbow target: colour now on its cell
    eUnitColor prevNowColor = eUnitColor::None;  // rainbow target: colour it bloomed in
    platform::Ref<platform::GameObject> TreeEffectMaterialObject;  // optional
    platform::Ref<platform::ParticleEffect> TreeEffect;

    void MakeUnitOutfit() override;
    void SetMovable(bool isMovable) override;
    void SetMaterial() override;
    bool CheckState(TovGrid& grid) override;
    bool CheckStateOfCell(TovGrid& grid, uint64_t cellWrites) override;
    bool IsCheckable() override { return true; }

    void ChooseFlower(eUnitColor unitColor);
    bool CheckColorable_BlendLayer(TovGrid& grid);
    void CheckBlendState(TovGrid& grid);
    void ChangeState(bool isComplete, bool changedThisTime);
    void SetMainMaterialToObject(platform::GameObject* target, eUnitColor color);
    void SetGradientMaterialToObject(platform::GameObject* target, eUnitColor color);
    void SetGradientMainMaterialToObject(platform::GameObject* target, eUnitColor color);

    // The flower field that blooms for a colour.
    LazyPiece<platform::Animator>& FlowerFor(eUnitColor color);
    // The ring, made when first asked for (hidden) in the colour it was last given.
    platform::GameObject* SatisfiedRing();

private:
    // The colours on the target's cell as the tiles show them.
    struct CellColors {
        eUnitColor onCell = eUnitColor::None;
        std::array<eUnitColor, 4> arriving{};  // entering from Top, Left, Right, Bottom
    };
    static CellColors ReadCell(TovGrid& grid, TovPoint2D pos);
    bool SatisfiedBy(eUnitColor onCell) const;
    void ShowBlend(const CellColors& cell);
    // What the quadrants and the centre, and a rainbow target's body and
    // ring, were last given (by the material manager `m_shownBy`): a check
    // that finds the same colours leaves the pieces as they are.
    std::array<eUnitColor, 5> m_shownBlend{};
    eUnitColor m_shownRainbow = eUnitColor::None;
    const void* m_shownBy = nullptr;
    bool m_blendShown = false;
    bool m_rainbowShown = false;
    // Whether showing the colours last shown again would change nothing.
    bool BlendStillShown() const;
    // Whether `onCell` satisfies the target, and its bloom or wilt by that.
    bool BloomFor(eUnitColor onCell);
    // The TileWrites number of the tile the last check from the grid read
    // (and showed); 0 after any other read.
    uint64_t m_readWrites = 0;
    // The flower whose "On" was last set, and to what.
    void ShowFlowerOn(bool on);
    platform::Ref<platform::Animator> m_flowerSet;
    bool m_flowerOn = false;

    // Sets "Activate" or "Deactivate" on AniForColored. The trigger this
    // target set last is remembered with the animator's count of trigger
    // changes just after: while the count stays, it is still set and setting
    // it again would change nothing.
    void SetColoredTrigger(platform::Animator& animator, bool activate);
    platform::Ref<platform::Animator> m_triggeredOn;
    bool m_triggeredActivate = false;
    uint64_t m_triggerChangesThen = 0;

    std::vector<platform::ParticleEffect*> m_treeEffects;  // PlayTreeEffect's, kept for its storage
    void TintTreeEffect(eUnitColor color);
    void PlayTreeEffect();

    void ColorRing(eUnitColor color);
    std::optional<eUnitColor> m_ringColor;  // last given, for a ring made later
    bool IsRainbow() const { return UnitInfo.UnitColor == eUnitColor::Transparent; }
};
