#include "ui/TovStageButton.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UiRoot.h"
#include "progress/TovBestMoves.h"
#include "progress/TovStageManager.h"
#include "ui/TovUIInGame.h"
#include "ui/TovWorldMap.h"

namespace {

// The map whose panel holds this button's widgets: the nearest one up the object chain.
TovWorldMap* OwningMap(platform::GameObject& object) {
    for (platform::GameObject* o = object.parent(); o; o = o->parent())
        if (auto* map = o->GetComponent<TovWorldMap>()) return map;
    return nullptr;
}

}  // namespace

platform::Ref<platform::UiWidget> TovStageButton::CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) {
    // On the map, the button lives in its stage area rather than on its frame.
    if (TovWorldMap* map = OwningMap(gameObject()); map && map->content()) parent = map->content().get();
    StageState = ui.Create<platform::UiSprite>(gameObject().name, parent);
    StageState->spriteName = "StageButton_Blocked";
    StageState->cornerRadius = Size * 0.3f;
    StageState->raycastTarget = false;
    StageIndex = ui.Create<platform::UiLabel>(gameObject().name + "Number", StageState.get());
    StageIndex->fontSize = FontSize;
    StageIndex->layout = platform::UiLayout::Stretched(3, 3, 3, 3);
    BestStar = ui.Create<platform::UiSprite>(gameObject().name + "Best", StageState.get());
    BestStar->spriteName = "Star";
    BestStar->color = {0.98f, 0.74f, 0.22f, 1};
    BestStar->cornerRadius = Size * 0.25f;
    BestStar->raycastTarget = false;
    BestStar->layout = platform::UiLayout::Anchored(platform::UiAnchor::TopRight, {Size * 0.2f, Size * 0.2f}, {Size * 0.5f, Size * 0.5f});
    BestStar->SetActive(false);
    // The click catcher draws nothing and recolours nothing: the group colour stays.
    m_click = ui.Create<platform::UiButton>(gameObject().name + "Click", StageState.get());
    m_click->drawBackground = false;
    m_click->colors = platform::UiStateColors::All({0, 0, 0, 0});
    m_click->target.Reset();
    const platform::Ref<TovStageButton> self(this);
    m_click->onClick.AddListener([self] {
        if (self && self->isActiveAndEnabled()) self->OnClick();
    });
    return StageState;
}

void TovStageButton::SetOnPage(bool onPage) {
    gameObject().SetActive(onPage);
}

void TovStageButton::RefreshButton() {
    EnsureWidgets();
    if (!StageInfo) return;
    if (StageIndex) {
        StageIndex->text = std::to_string(StageInfo->Index);
        StageIndex->SetActive(StageInfo->IsClear);
    }
    std::string sprite = StageInfo->IsClear ? "StageButton" : "StageButton_Blocked";
    if (StageInfo->Index == TovStageManager::LastStageIndex) sprite = "StageButton_Now";
    if (StageState) StageState->spriteName = sprite;
    if (BestStar) BestStar->SetActive(StageInfo->IsClear && best_moves::IsClearedInBest(engine().prefs(), StageInfo->Index));
}

void TovStageButton::SetPosition(int i) {
    if (NumbersInRow == 0) NumbersInRow = 10;
    const int n = NumbersInRow;
    const platform::Vector3 position{OriginX + Margin * static_cast<float>(i % n), OriginY - Margin * static_cast<float>(i / n), 0};
    transform().localPosition = position;
    EnsureWidgets();
    if (StageState) StageState->layout = platform::UiLayout::Centered({position.x, position.y}, {Size, Size});
}

platform::Vector2 TovStageButton::localPosition() const {
    return {transform().localPosition.x, transform().localPosition.y};
}

std::optional<platform::Color> TovStageButton::GroupColor(int stageIndex) {
    if (stageIndex <= 0) return std::nullopt;
    struct Group {
        int last;
        platform::Color color;
    };
    static const Group groups[] = {
        {21, {1, 1, 1, 1}},           {33, {1, 0.647f, 0.38f, 1}},      {43, {0.996f, 0.89f, 0.352f, 1}},
        {53, {0.8f, 0.964f, 0.38f, 1}}, {60, {0.454f, 0.937f, 0.482f, 1}}, {66, {0.219f, 0.982f, 0.78f, 1}},
        {76, {0, 0.807f, 0.996f, 1}},   {89, {0.25f, 0.34f, 0.77f, 1}},    {90, {0.996f, 0.89f, 0.352f, 1}},
        {100, {0.804f, 0.482f, 1, 1}},  {106, {0.98f, 0.43f, 0.98f, 1}},
    };
    for (const Group& group : groups)
        if (stageIndex <= group.last) return group.color;
    return platform::Color{0.8f, 0.964f, 0.38f, 1};
}

void TovStageButton::SetStageColor(int stageIndex) {
    auto color = GroupColor(stageIndex);
    EnsureWidgets();
    if (!color || !StageState) return;
    StageState->color = *color;
    // The number in dark ink on the light group colours, in white on the dark ones.
    const float luminance = 0.299f * color->r + 0.587f * color->g + 0.114f * color->b;
    if (StageIndex) {
        StageIndex->color = luminance > 0.62f ? platform::Color{0.17f, 0.20f, 0.27f, 1} : platform::Color::White();
        StageIndex->shadow = luminance <= 0.62f;
    }
}

void TovStageButton::OnClick() {
    if (!StageInfo || !StageInfo->IsClear || !TovUIInGame::Instance) return;
    TovUIInGame::Instance->GoToStage_FadeOut(StageInfo->Index);
    TovUIInGame::Instance->OnClickMenuCancel();
}
