#pragma once
// The screens of the desktop's own achievements, in the game's look:
//  - the notice: a small card at the top of the screen for a few seconds
//    when an achievement is earned ("Achievement earned" and its title); it
//    lets the pointer through, so play goes on under it;
//  - the list: every achievement of the table on a card, earned or not, with
//    its progress; two columns, pages when there are more than fit, and a
//    close button. The back key closes it too.
// The component lives on the platform service manager's object, so it stays
// for the whole run; each screen is a panel element on a child object.
#include <deque>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UiButton.h"
#include "platform/UiLabel.h"
#include "platform/UiSprite.h"
#include "services/TovLocalSocialService.h"
#include "ui/TovUIPanel.h"

class TovUIAchievementScreens : public platform::Component, public TovAchievementPresenter {
public:
    static constexpr int kRowsPerColumn = 5;
    static constexpr int kPerPage = 2 * kRowsPerColumn;
    float NoticeSeconds = 3.5f;  // real time each notice stays

    void ShowNotice(const TovAchievementEntry& earned) override;
    void ShowList(const std::vector<TovAchievementEntry>& entries) override;
    void CloseList();
    void ShowPage(int page);

    bool IsNoticeShown() const { return m_noticePanel && m_noticePanel->gameObject().activeSelf(); }
    bool IsListShown() const { return m_listPanel && m_listPanel->gameObject().activeSelf(); }
    int page() const { return m_page; }
    int pageCount() const;
    const platform::Ref<platform::UiWidget>& listRoot() const { return m_list; }
    const platform::Ref<platform::UiButton>& closeButton() const { return m_close; }
    const platform::Ref<platform::UiButton>& nextPageButton() const { return m_nextPage; }
    // The titles of the rows shown now, in order.
    std::vector<std::string> ShownTitles() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Row {
        platform::Ref<platform::UiSprite> panel, icon;
        platform::Ref<platform::UiLabel> title, description, progress;
        platform::Ref<platform::UiSprite> barBack, barFill;
    };
    TovUIPanel* AddPanel(const char* name);
    void SetShown(const platform::Ref<platform::UiWidget>& screen, bool shown);
    void BuildNotice();
    void BuildList();
    void FillRow(Row& row, const TovAchievementEntry& entry);
    void NextNotice();

    platform::Ref<TovUIPanel> m_noticePanel, m_listPanel;
    platform::Ref<platform::UiWidget> m_notice;
    platform::Ref<platform::UiLabel> m_noticeTitle;
    std::deque<TovAchievementEntry> m_pendingNotices;
    double m_noticeEnds = 0;

    platform::Ref<platform::UiWidget> m_list;
    platform::Ref<platform::UiLabel> m_listSummary, m_pageLabel;
    platform::Ref<platform::UiButton> m_close, m_prevPage, m_nextPage;
    std::vector<Row> m_rows;
    std::vector<TovAchievementEntry> m_entries;
    int m_page = 0;
};
