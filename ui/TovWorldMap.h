#pragma once
// TovWorldMap: the panel of stage buttons, one per stage, laid out in rows.
// Built once from the stage manager's shared record array when the main
// scene starts, and brought up to date every time it is shown: the records
// may have been replaced meanwhile (loads and resets replace whole records).
//
// The rows are shown a page at a time, so any number of stages stays
// legible: the page arrows (or the mouse wheel) turn the pages, and the map
// opens on the page of the stage being played. Its widget is a dim backdrop
// over the whole screen; the card on it with the title, the stage area, the
// page controls and the close control are made by the scene's builder.
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UiButton.h"
#include "platform/UiLabel.h"
#include "platform/UiWidget.h"
#include "progress/TovStageInfo.h"
#include "ui/TovStageButton.h"
#include "ui/TovUIElement.h"

class TovStageManager;

class TovWorldMap : public TovUIElement {
public:
    std::vector<platform::Ref<TovStageButton>> StageButtions;  // [i] for stage i; [0] and [max + 1] stay empty
    TovStageInfoArray* StageInfoAll = nullptr;                 // the stage manager's own array
    bool IsActive = false;  // false on creation

    // The backdrop's look, read when the map first wakes.
    platform::Color BackdropColor{0, 0, 0, 0.6f};
    int Depth = 0;
    // The frame's parts (any may be missing).
    platform::Ref<platform::UiWidget> Content;     // the buttons' positions are relative to its centre
    platform::Vector2 ContentCentre{0, 0};         // where row 0's centre line sits, in the frame
    platform::Ref<platform::UiLabel> Summary;      // "N of M cleared"
    platform::Ref<platform::UiLabel> PageLabel;    // "Page 1 of 2"
    platform::Ref<platform::UiButton> PrevPage, NextPage;
    int RowsPerPage = 6;

    // The mouse wheel turns the pages while the map is shown.
    void Update() override;

    void CreateWorldMap(TovStageManager* stageManager);
    void RefreshWorldMap();
    void RefreshStageButton(int index, std::shared_ptr<TovStageInfo> stageInfo);
    TovStageButton* CreateStageButton();

    const platform::Ref<platform::UiWidget>& content() const { return Content; }
    int page() const { return m_page; }
    int pageCount() const;
    // The page holding a stage's row.
    int PageOf(int stageIndex) const;
    void ShowPage(int page);
    int stageCount() const { return StageButtions.empty() ? 0 : static_cast<int>(StageButtions.size()) - 2; }

protected:
    platform::Ref<platform::UiWidget> CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) override;

private:
    int RowOf(int stageIndex) const;
    int m_page = 0;
};
