#pragma once
// TovScreenDebug: the developer overlay, drawn in the immediate-mode GUI
// pass. Full, it is a row of buttons along the bottom of the screen (stages,
// grid, progress file tests, camera, execution mode, stage records, title
// scene, device identity) and a box of figures in the bottom-right corner;
// collapsed, only its "Show" button. It fits the window: the buttons form a
// compact card under the box in the bottom-right corner, placed clear of the
// editor's panels and the in-game menu button (DebugOverlayLayout.h). The
// bootstrap sets its two switches when it enters a mode; in a development
// build the backquote key shows or hides it and Space switches between the
// editor and play.
#include <string>
#include <vector>

#include "app/DebugOverlayLayout.h"
#include "platform/Component.h"
#include "platform/Ref.h"

enum class eTestGUI : int32_t { Show = 0, Hide = 1 };

class TovCamera;
class TovGameManager;
class TovGrid;
class TovProcess;
class TovScreenEffect;
class TovTopUI;
class TovUserInput;

class TovScreenDebug : public platform::Component {
public:
    eTestGUI FullGUI = eTestGUI::Hide;
    platform::Ref<TovCamera> MainCamera;
    platform::Ref<TovGrid> Grid;  // not used by the overlay
    platform::Ref<TovUserInput> UserInput;
    platform::Ref<TovTopUI> TopUI;
    platform::Ref<TovScreenEffect> screenEffect;  // not used by the overlay
    platform::Ref<TovGameManager> GameManager;
    platform::Ref<TovProcess> AppProcess;
    bool IsShowDebug = false;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // The figures of the box, one per line.
    std::string InfoText() const;

    // Where the overlay draws this frame on the current screen, clear of the
    // editor's panels in the editor and of the menu button in play.
    debugoverlay::Layout CurrentLayout() const;
    std::vector<platform::Rect> KeepClearRects() const;
    // The overlay's label of a button as drawn this frame.
    std::string ButtonText(debugoverlay::eButton button) const;

private:
    void MoveStage(int step);
    void OnButton(debugoverlay::eButton button);
};
