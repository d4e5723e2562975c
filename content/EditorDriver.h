#pragma once
// EditorDriver: works the editor of a loaded main scene the way an author
// does, for programs and tests that have no window (the stage tool's `edit`,
// the editor tests). The pointer goes in as screen pixels (origin
// bottom-left, as the desktop back-end feeds it), keys as key presses,
// typed text as typed characters; the editor's own handlers, ray casts,
// widgets and shortcuts do the rest, one engine frame at a time.
//
// The game itself never projects cells to pixels: only a driver needs to
// know where on the screen a cell or a widget shows.
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"
#include "units/TovPoint2D.h"

namespace platform {
class Camera;
class Engine;
class UiWidget;
}  // namespace platform
class TovGrid;
class TovInput_Create;
class TovInput_Select;
class TovTopUI;
class TovUIColorPick;
class TovUIUnitSelect;
class TovUnit;
class TovUserInput;

namespace content {

class EditorDriver {
public:
    // The length of one frame the driver runs (60 frames/s).
    static constexpr double kFrame = 1.0 / 60.0;

    // Finds the editor's parts in `engine`'s scene; `missing()` names any
    // that are not there (then nothing else may be used).
    explicit EditorDriver(platform::Engine& engine);

    const std::string& missing() const { return m_missing; }
    platform::Engine& engine() const { return m_engine; }

    TovGrid* grid = nullptr;
    TovUserInput* input = nullptr;
    TovInput_Create* create = nullptr;
    TovInput_Select* select = nullptr;
    TovTopUI* bar = nullptr;
    TovUIUnitSelect* palette = nullptr;
    TovUIColorPick* picker = nullptr;
    platform::Camera* camera = nullptr;

    // --- where things show (pixels, origin bottom-left) ---
    // The pixel where the cell's floor centre shows, or with `height` a
    // point that high above it.
    platform::Vector2 CellPixel(TovPoint2D cell, float height = 0) const;
    // The pixel where a unit's projected centre (its object's position) lies:
    // what a drag rectangle must hold to select it.
    platform::Vector2 UnitCentrePixel(const TovUnit& unit) const;
    // The centre of a shown widget, or nothing when it is absent or hidden.
    std::optional<platform::Vector2> WidgetPixel(const std::string& name) const;
    std::optional<platform::Vector2> WidgetPixel(const platform::UiWidget& widget) const;
    // A point on the screen and clear of every panel where the placement ray
    // comes down on the cell's floor; nothing when there is none.
    std::optional<platform::Vector2> FloorPoint(TovPoint2D cell) const;
    // A point on the screen and clear of every panel where the selection ray
    // hits `unit` first; nothing when there is none.
    std::optional<platform::Vector2> UnitPoint(const TovUnit& unit) const;
    // True when the point is on the screen and no widget catches it.
    bool IsClearOfPanels(platform::Vector2 pixel) const;

    // --- pointer, keys and text; each call runs the frames it needs ---
    void Step(int frames = 1);
    void Press(platform::Vector2 pixel, int button = 0);
    void MoveTo(platform::Vector2 pixel);
    void Release(platform::Vector2 pixel, int button = 0);
    // The pointer moved there in one frame, pressed in the next, released in
    // the one after.
    void Click(platform::Vector2 pixel, int button = 0);
    // A click on the named widget's centre; false when it is not shown or
    // something drawn over its middle would take the click.
    bool ClickWidget(const std::string& name, int button = 0);
    bool ClickWidget(const platform::UiWidget& widget, int button = 0);
    // Down and up within one frame (the frame sees both).
    void TapKey(platform::KeyCode key);
    // `modifier` held over a tap of `key`, as Ctrl+Z is pressed.
    void Chord(platform::KeyCode modifier, platform::KeyCode key);
    // Characters typed in one frame, into whatever field has the keyboard.
    void Type(const std::string& text);

private:
    // The best of `corners`' projected outline (its middle first) that `fits`.
    template <typename Fits>
    std::optional<platform::Vector2> FindPoint(const std::vector<platform::Vector3>& corners, Fits fits) const;

    platform::Engine& m_engine;
    std::string m_missing;
};

}  // namespace content
