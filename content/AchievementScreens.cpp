#include "content/AchievementScreens.h"

#include <algorithm>

#include "content/Look.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UiRoot.h"
#include "ui/TovSoundPlayer.h"
#include "ui/TovUIInGame.h"

namespace {

using platform::Color;
using platform::UiAnchor;
using platform::UiLayout;
namespace look = content::look;

// Above the HUD, the dialog and the curtain: a notice earned during a stage
// change still shows. The list covers everything.
constexpr int kNoticeDepth = 1150;
constexpr int kListDepth = 1200;

constexpr float kRowWidth = 470, kRowHeight = 84, kRowGap = 12, kColumnGap = 24;

template <class W>
platform::Ref<W> Make(platform::UiRoot& ui, const std::string& name, platform::UiWidget* parent, UiLayout layout) {
    auto widget = ui.Create<W>(name, parent);
    widget->layout = layout;
    return widget;
}

platform::Ref<platform::UiLabel> MakeLabel(platform::UiRoot& ui, const std::string& name, platform::UiWidget* parent,
                                           UiLayout layout, float size, Color color, platform::TextAnchor alignment,
                                           bool bold = true) {
    auto label = Make<platform::UiLabel>(ui, name, parent, layout);
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->bold = bold;
    label->shadow = false;
    return label;
}

void PlayClick() {
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
}

}  // namespace

void TovUIAchievementScreens::Awake() {
    BuildNotice();
    BuildList();
}

void TovUIAchievementScreens::OnDestroy() {
    if (TovUIInGame::CloseModalScreen && IsListShown()) TovUIInGame::CloseModalScreen = nullptr;
}

TovUIPanel* TovUIAchievementScreens::AddPanel(const char* name) {
    // Each screen is a panel element on its own child object: shown and hidden with it.
    platform::GameObject* object = engine().CreateObject(name, &gameObject());
    object->SetActive(false);
    return object->AddComponent<TovUIPanel>();
}

void TovUIAchievementScreens::SetShown(const platform::Ref<platform::UiWidget>& screen, bool shown) {
    if (TovUIPanel* panel = screen == m_notice ? m_noticePanel.get() : m_listPanel.get()) panel->gameObject().SetActive(shown);
}

void TovUIAchievementScreens::BuildNotice() {
    auto& ui = engine().ui();
    TovUIPanel* panel = AddPanel("AchievementNotice");
    panel->Layout = UiLayout::Anchored(UiAnchor::Top, {0, -20}, {500, 88});
    panel->Color = look::kCard;
    panel->CornerRadius = 24;
    panel->CatchesPointer = false;  // play goes on under it
    panel->Depth = kNoticeDepth;
    m_noticePanel = panel;
    m_notice = panel->widget();
    auto badge = Make<platform::UiSprite>(ui, "AchievementNoticeBadge", m_notice.get(),
                                          UiLayout::Anchored(UiAnchor::Left, {16, 0}, {60, 60}));
    badge->spriteName = "Trophy";
    badge->color = look::kGold;
    badge->cornerRadius = 30;
    badge->raycastTarget = false;
    MakeLabel(ui, "AchievementNoticeCaption", m_notice.get(), UiLayout::Stretched(92, 20, 46, 12), 17, look::kTextDim,
              platform::TextAnchor::MiddleLeft)
        ->text = "ACHIEVEMENT EARNED";
    m_noticeTitle = MakeLabel(ui, "AchievementNoticeTitle", m_notice.get(), UiLayout::Stretched(92, 20, 12, 36), 30,
                              Color::White(), platform::TextAnchor::MiddleLeft);
}

void TovUIAchievementScreens::BuildList() {
    auto& ui = engine().ui();
    // A dim backdrop over the whole screen catches every tap meant for what lies behind.
    TovUIPanel* backdrop = AddPanel("AchievementList");
    backdrop->SpriteName = "Fill";
    backdrop->Color = look::kBackdrop;
    backdrop->Depth = kListDepth;
    backdrop->CatchesPointer = true;
    m_listPanel = backdrop;
    m_list = backdrop->widget();

    constexpr float kCardWidth = 2 * kRowWidth + kColumnGap + 64;
    constexpr float kCardHeight = 110 + kRowsPerColumn * (kRowHeight + kRowGap) + 96;
    auto card = Make<platform::UiSprite>(ui, "AchievementListCard", m_list.get(), UiLayout::Centered({0, 0}, {kCardWidth, kCardHeight}));
    card->spriteName = "Card";
    card->color = look::kCard;
    card->cornerRadius = 28;

    MakeLabel(ui, "AchievementListTitle", card.get(), UiLayout::Anchored(UiAnchor::TopLeft, {34, -26}, {520, 52}), 40,
              Color::White(), platform::TextAnchor::MiddleLeft)
        ->text = "Achievements";
    m_listSummary = MakeLabel(ui, "AchievementListSummary", card.get(),
                              UiLayout::Anchored(UiAnchor::TopRight, {-34, -30}, {420, 44}), 24, look::kGold,
                              platform::TextAnchor::MiddleRight);

    for (int i = 0; i < kPerPage; ++i) {
        const int column = i / kRowsPerColumn, line = i % kRowsPerColumn;
        const float x = 32 + column * (kRowWidth + kColumnGap);
        const float y = -110 - line * (kRowHeight + kRowGap);
        Row row;
        const std::string name = "AchievementRow" + std::to_string(i);
        row.panel = Make<platform::UiSprite>(ui, name, card.get(), UiLayout::Anchored(UiAnchor::TopLeft, {x, y}, {kRowWidth, kRowHeight}));
        row.panel->color = look::kRow;
        row.panel->cornerRadius = 18;
        row.icon = Make<platform::UiSprite>(ui, name + "Icon", row.panel.get(), UiLayout::Anchored(UiAnchor::Left, {14, 0}, {56, 56}));
        row.icon->cornerRadius = 28;
        row.title = MakeLabel(ui, name + "Title", row.panel.get(), UiLayout::Stretched(84, 120, 40, 10), 24, Color::White(),
                              platform::TextAnchor::MiddleLeft);
        row.description = MakeLabel(ui, name + "Text", row.panel.get(), UiLayout::Stretched(84, 120, 10, 44), 18,
                                    look::kTextDim, platform::TextAnchor::MiddleLeft, false);
        row.progress = MakeLabel(ui, name + "Progress", row.panel.get(), UiLayout::Anchored(UiAnchor::Right, {-14, 8}, {104, 30}),
                                 20, Color::White(), platform::TextAnchor::MiddleRight);
        row.barBack = Make<platform::UiSprite>(ui, name + "Bar", row.panel.get(),
                                               UiLayout::Anchored(UiAnchor::Right, {-14, -16}, {100, 10}));
        row.barBack->color = {1, 1, 1, 0.16f};
        row.barBack->cornerRadius = 5;
        row.barFill = Make<platform::UiSprite>(ui, name + "BarFill", row.barBack.get(), UiLayout::Stretched());
        row.barFill->color = look::kGold;
        row.barFill->cornerRadius = 5;
        m_rows.push_back(row);
    }

    const platform::Ref<TovUIAchievementScreens> self(this);
    auto button = [&](const char* name, UiLayout layout, const platform::UiStateColors& colors, const char* text,
                      const char* sprite, std::function<void(TovUIAchievementScreens&)> run) {
        auto b = Make<platform::UiButton>(ui, name, card.get(), layout);
        b->colors = colors;
        b->text = text;
        b->fontSize = 28;
        b->spriteName = sprite;
        b->cornerRadius = 22;
        b->colors.disabled = {0.42f, 0.42f, 0.53f, 0.45f};
        b->onClick.AddListener([self, run] {
            if (self) run(*self);
        });
        return b;
    };
    m_close = button("AchievementListClose", UiLayout::Anchored(UiAnchor::Bottom, {0, 24}, {220, 64}), look::kBlue, "Close", "",
                     [](TovUIAchievementScreens& s) {
                         PlayClick();
                         s.CloseList();
                     });
    m_prevPage = button("AchievementListPrev", UiLayout::Anchored(UiAnchor::BottomLeft, {32, 24}, {64, 64}), look::kMuted, "",
                        "ArrowLeft", [](TovUIAchievementScreens& s) {
                            PlayClick();
                            s.ShowPage(s.page() - 1);
                        });
    m_nextPage = button("AchievementListNext", UiLayout::Anchored(UiAnchor::BottomRight, {-32, 24}, {64, 64}), look::kMuted, "",
                        "ArrowRight", [](TovUIAchievementScreens& s) {
                            PlayClick();
                            s.ShowPage(s.page() + 1);
                        });
    m_pageLabel = MakeLabel(ui, "AchievementListPage", card.get(), UiLayout::Anchored(UiAnchor::BottomLeft, {108, 24}, {160, 64}),
                            20, look::kTextDim, platform::TextAnchor::MiddleLeft);
}

void TovUIAchievementScreens::ShowNotice(const TovAchievementEntry& earned) {
    if (IsListShown()) return;  // the list shows it earned already
    m_pendingNotices.push_back(earned);
    if (!IsNoticeShown()) NextNotice();
}

void TovUIAchievementScreens::NextNotice() {
    if (m_pendingNotices.empty()) {
        SetShown(m_notice, false);
        return;
    }
    const TovAchievementEntry entry = m_pendingNotices.front();
    m_pendingNotices.pop_front();
    if (m_noticeTitle) m_noticeTitle->text = entry.title;
    SetShown(m_notice, true);
    m_noticeEnds = engine().time().realtimeSinceStartup + NoticeSeconds;
}

void TovUIAchievementScreens::Update() {
    if (IsNoticeShown() && engine().time().realtimeSinceStartup >= m_noticeEnds) NextNotice();
}

int TovUIAchievementScreens::pageCount() const {
    return std::max(1, static_cast<int>((m_entries.size() + kPerPage - 1) / kPerPage));
}

void TovUIAchievementScreens::ShowList(const std::vector<TovAchievementEntry>& entries) {
    // The list shows what the notices would tell: they give way to it.
    m_pendingNotices.clear();
    SetShown(m_notice, false);
    m_entries = entries;
    const auto earned = std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e.unlocked; });
    if (m_listSummary) m_listSummary->text = std::to_string(earned) + " of " + std::to_string(m_entries.size()) + " earned";
    SetShown(m_list, true);
    ShowPage(0);
    const platform::Ref<TovUIAchievementScreens> self(this);
    TovUIInGame::CloseModalScreen = [self] {
        if (!self || !self->IsListShown()) return false;
        self->CloseList();
        return true;
    };
}

void TovUIAchievementScreens::CloseList() {
    SetShown(m_list, false);
    TovUIInGame::CloseModalScreen = nullptr;
}

void TovUIAchievementScreens::ShowPage(int page) {
    m_page = std::clamp(page, 0, pageCount() - 1);
    for (int i = 0; i < kPerPage; ++i) {
        const size_t index = static_cast<size_t>(m_page * kPerPage + i);
        Row& row = m_rows[i];
        const bool used = index < m_entries.size();
        row.panel->SetActive(used);
        if (used) FillRow(row, m_entries[index]);
    }
    const bool paged = pageCount() > 1;
    m_prevPage->SetActive(paged);
    m_nextPage->SetActive(paged);
    m_prevPage->interactable = m_page > 0;
    m_nextPage->interactable = m_page + 1 < pageCount();
    m_pageLabel->SetActive(paged);
    m_pageLabel->text = "Page " + std::to_string(m_page + 1) + " of " + std::to_string(pageCount());
}

void TovUIAchievementScreens::FillRow(Row& row, const TovAchievementEntry& entry) {
    row.title->text = entry.title;
    row.description->text = entry.description;
    row.icon->spriteName = entry.unlocked ? "Trophy" : "Lock";
    row.icon->color = entry.unlocked ? look::kGold : look::kMuted.normal;
    row.title->color = entry.unlocked ? Color::White() : Color{1, 1, 1, 0.8f};
    const bool stepped = entry.totalSteps > 0;
    if (entry.unlocked) {
        row.progress->text = "Earned";
        row.progress->color = look::kGold;
    } else if (stepped) {
        row.progress->text = std::to_string(entry.steps) + " / " + std::to_string(entry.totalSteps);
        row.progress->color = Color::White();
    } else {
        row.progress->text = "Locked";
        row.progress->color = look::kTextDim;
    }
    row.barBack->SetActive(stepped);
    if (stepped) {
        const float share = std::clamp(static_cast<float>(entry.steps) / static_cast<float>(entry.totalSteps), 0.f, 1.f);
        row.barFill->layout = UiLayout::Stretched(0, 100 * (1 - share), 0, 0);
        row.barFill->SetActive(share > 0);
    }
}

std::vector<std::string> TovUIAchievementScreens::ShownTitles() const {
    std::vector<std::string> titles;
    if (!IsListShown()) return titles;
    for (const Row& row : m_rows)
        if (row.panel && row.panel->activeSelf()) titles.push_back(row.title->text);
    return titles;
}
