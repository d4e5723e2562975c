#pragma once
// UiDropdown: shows the chosen option; a click opens the list of options
// below it (above when there is no room), a click on an option chooses it
// and closes the list, a click anywhere else just closes it. While the list
// is open it catches the pointer everywhere. Every change of the choice (by
// the list or by SetIndex/SetValue) runs onValueChanged with the new index.
#include <string>
#include <vector>

#include "platform/UiEvent.h"
#include "platform/UiWidget.h"

namespace platform {

class UiDropdown : public UiWidget {
public:
    UiDropdown() { raycastTarget = true; }

    std::vector<std::string> options;
    float fontSize = 24;
    Color textColor{0.14f, 0.16f, 0.21f, 1};
    Color backgroundColor{0.97f, 0.97f, 0.99f, 1};
    Color highlightColor{0.36f, 0.62f, 0.93f, 1};
    bool interactable = true;

    UiEvent<int> onValueChanged;

    // -1 when there are no options.
    int index() const;
    // The chosen option's text; empty when there is none.
    std::string value() const;
    // Ignores an index outside the options.
    void SetIndex(int index);
    void SetIndexWithoutNotify(int index);
    // False, changing nothing, when no option has this text.
    bool SetValue(const std::string& value);

    bool isOpen() const;
    // Where option i is drawn while the list is open (pixels, origin top-left).
    Rect OptionRect(int i) const;
    bool IsInteractive() const override { return true; }

protected:
    void Draw(const UiDrawState& state) override;
    void OnPointerClick(int button) override;

private:
    friend class UiRoot;
    int m_index = 0;
    void DrawList(const UiDrawState& state, int hoveredOption);
};

}  // namespace platform
