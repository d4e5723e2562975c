#pragma once
// TovStageButton: one stage on the world map. Its sprite shows the stage's
// state ("StageButton" cleared, "StageButton_Blocked" not yet, and
// "StageButton_Now" for the stage being played) tinted in the colour of the
// stage's group; its label shows the number of a cleared stage, and a gold
// star on its corner marks a stage cleared in the fewest moves it allows. A touch on a
// cleared stage's button moves there behind the curtain; any other touch
// does nothing at all.
//
// Made from the template "PreFab/UI/StageButton" as a child of the map; the
// four layout values are settings of that template. Its widget (the sprite)
// sits in the map's stage area, so paging the map moves every button.
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UiButton.h"
#include "platform/UiLabel.h"
#include "platform/UiSprite.h"
#include "progress/TovStageInfo.h"
#include "ui/TovUIElement.h"

class TovStageButton : public TovUIElement {
public:
    static constexpr const char* kTemplatePath = "PreFab/UI/StageButton";

    std::shared_ptr<TovStageInfo> StageInfo;
    platform::Ref<platform::UiLabel> StageIndex;
    platform::Ref<platform::UiSprite> StageState;
    platform::Ref<platform::UiSprite> BestStar;
    float OriginX = -400;
    float OriginY = 200;
    float Margin = 50;
    int NumbersInRow = 20;  // 0 is replaced by 10

    // The look, a setting of the template: the button's size in the map's units.
    float Size = 44;
    float FontSize = 24;

    void RefreshButton();
    void SetPosition(int i);
    void SetStageColor(int stageIndex);
    void OnClick();

    // The group colour of a stage number; nothing for 0 and below.
    static std::optional<platform::Color> GroupColor(int stageIndex);
    // The map pages buttons: one outside the page shown stays hidden.
    void SetOnPage(bool onPage);
    platform::Vector2 localPosition() const;
    const platform::Ref<platform::UiButton>& clickTarget() const { return m_click; }

protected:
    platform::Ref<platform::UiWidget> CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) override;

private:
    // The widgets are made on first need: the map sets a button up before it wakes.
    void EnsureWidgets() { widget(); }
    platform::Ref<platform::UiButton> m_click;
};
