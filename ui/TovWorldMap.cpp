/*
 * Makes a button for each stage from the stage manager's records and shows them a page of rows at
 * a time. CreateWorldMap has to run first: it keeps a pointer to the manager's array, which must
 * stay alive while the map uses it, and sizes the list that stageCount reads. RefreshWorldMap
 * hands the current records to the buttons. Both end in ShowPage, which sets the page, the
 * content's position and the page controls.
 */
#include "ui/TovWorldMap.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UiRoot.h"
#include "platform/UiSprite.h"
#include "progress/TovStageManager.h"

platform::Ref<platform::UiWidget> TovWorldMap::CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) {
    // The backdrop catches every tap meant for the board behind it.
    auto backdrop = ui.Create<platform::UiSprite>(gameObject().name, parent);
    backdrop->layout = platform::UiLayout::Stretched();
    backdrop->spriteName = "Fill";
    backdrop->color = BackdropColor;
    backdrop->depth = Depth;
    return backdrop;
}

void TovWorldMap::CreateWorldMap(TovStageManager* stageManager) {
    if (!stageManager) return;
    StageInfoAll = &stageManager->StageInfoAll;
    // With 40 stages and 41 records (index 0 unused) this makes 42 slots, and stageCount takes 2
    // off to get 40 back.
    StageButtions.assign(StageInfoAll->size() + 1, nullptr);
    for (int i = 1; i <= stageManager->StageIndexMax && i < static_cast<int>(StageInfoAll->size()); ++i) {
        TovStageButton* button = CreateStageButton();
        if (!button) continue;  // the error is logged; the other stages still get theirs
        StageButtions[i] = button;
        button->StageInfo = (*StageInfoAll)[i];
        button->RefreshButton();
        button->SetPosition(i);
        button->SetStageColor(i);
    }
    ShowPage(PageOf(TovStageManager::LastStageIndex));
}

TovStageButton* TovWorldMap::CreateStageButton() {
    platform::GameObject* instance = engine().Instantiate(TovStageButton::kTemplatePath, &gameObject());
    if (!instance) {
        engine().log().Error("PreFab is null!\nMayBe wrong prefab path");
        return nullptr;
    }
    auto* button = instance->GetComponent<TovStageButton>();
    if (!button) {
        engine().log().Error("PreFab isn't _newStageButton !\nMayBe wrong prefab");
        // Without this the unusable instance would stay under the map's object.
        engine().Destroy(instance);
        return nullptr;
    }
    instance->transform().localScale = {1, 1, 1};
    return button;
}

// Swaps the record only; RefreshWorldMap calls RefreshButton afterwards to update the button. An
// index out of range or without a button is ignored.
void TovWorldMap::RefreshStageButton(int index, std::shared_ptr<TovStageInfo> stageInfo) {
    if (index < 0 || index >= static_cast<int>(StageButtions.size()) || !StageButtions[index]) return;
    StageButtions[index]->StageInfo = std::move(stageInfo);
}

void TovWorldMap::RefreshWorldMap() {
    if (!StageInfoAll) return;
    int cleared = 0;
    for (int i = 1; i <= stageCount() && i < static_cast<int>(StageInfoAll->size()); ++i) {
        const auto& record = (*StageInfoAll)[i];
        // A missing record counts as not cleared.
        cleared += record && record->IsClear;
        RefreshStageButton(i, record);
        if (StageButtions[i]) StageButtions[i]->RefreshButton();
    }
    if (Summary) Summary->text = std::to_string(cleared) + " of " + std::to_string(stageCount()) + " cleared";
    ShowPage(PageOf(TovStageManager::LastStageIndex));
}

// The first button found gives the row width for all. With 5 in a row, stages 1 to 4 are in row 0
// and 5 to 9 in row 1.
int TovWorldMap::RowOf(int stageIndex) const {
    for (const auto& button : StageButtions)
        if (button) return stageIndex / std::max(1, button->NumbersInRow);
    return 0;
}

int TovWorldMap::pageCount() const {
    const int rows = RowOf(stageCount()) + 1;
    const int perPage = std::max(1, RowsPerPage);
    // Rounds up: 7 rows at 6 a page give (7 + 5) / 6 = 2 pages.
    return std::max(1, (rows + perPage - 1) / perPage);
}

int TovWorldMap::PageOf(int stageIndex) const {
    return std::clamp(RowOf(std::clamp(stageIndex, 1, std::max(1, stageCount()))) / std::max(1, RowsPerPage), 0,
                      pageCount() - 1);
}

void TovWorldMap::ShowPage(int page) {
    // The clamp lets Update ask for a page past either end and stay where it is.
    m_page = std::clamp(page, 0, pageCount() - 1);
    const int perPage = std::max(1, RowsPerPage);
    float pageShift = 0;
    for (int i = 1; i < static_cast<int>(StageButtions.size()); ++i) {
        const auto& button = StageButtions[i];
        if (!button) continue;
        const int row = i / std::max(1, button->NumbersInRow);
        button->SetOnPage(row / perPage == m_page);
        // The shift is the height of the pages before this one: 6 rows with a Margin of 100 give
        // 600 on the second page.
        pageShift = button->Margin * static_cast<float>(perPage * m_page);
    }
    if (Content) Content->layout = platform::UiLayout::Centered({ContentCentre.x, ContentCentre.y + pageShift}, {0, 0});
    const bool paged = pageCount() > 1;
    for (auto* arrow : {&PrevPage, &NextPage})
        if (*arrow) (*arrow)->SetActive(paged);
    if (PrevPage) PrevPage->interactable = m_page > 0;
    if (NextPage) NextPage->interactable = m_page + 1 < pageCount();
    if (PageLabel) {
        PageLabel->SetActive(paged);
        PageLabel->text = "Page " + std::to_string(m_page + 1) + " of " + std::to_string(pageCount());
    }
}

void TovWorldMap::Update() {
    if (!IsActive) return;
    const float wheel = engine().input().mouseScrollDelta().y;
    if (wheel < 0) ShowPage(m_page + 1);
    else if (wheel > 0) ShowPage(m_page - 1);
}
