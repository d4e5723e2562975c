/*
 * Draws selectable rows and turns pointer events into a new selected index. The shorter forms fill
 * in ListItemStyle or empty callbacks and end in one of two loops, one for rows with images, one
 * for plain text. Each loop lays out a row, handles the event over it, then draws it. No selection
 * is kept here, so the caller must pass the returned index back in.
 */
#include "editor/GUIListx.h"

#include "platform/Engine.h"

namespace {

// Without a current engine the line is dropped, so the lists do not depend on one for logging.
void Log(const char* line) {
    if (platform::Engine* engine = platform::Engine::Current()) engine->log().Info(line);
}

// A clickCount of 0 accepts a press of any count; another value must match exactly, so 1 rejects
// the second press of a double click.
bool IsDown(const platform::GuiEvent& e, int clickCount) {
    return e.type == platform::GuiEventType::MouseDown && (clickCount == 0 || e.clickCount == clickCount);
}

}  // namespace

platform::GuiStyle GUIListx::ListItemStyle() {
    platform::GuiStyle style = platform::GuiStyle::ListItem();
    style.fixedHeight = 24;
    return style;
}

// A style without a fixed height is measured by a sample with a capital and a descender;
// ListItemStyle gives 24 without measuring.
float GUIListx::RowHeight(const platform::GuiStyle& style) {
    return style.fixedHeight > 0 ? style.fixedHeight : platform::Gui::CalcSize("Ag", style).y;
}

int GUIListx::SelectionList(int selected, const std::vector<GUIContent>& list) {
    return SelectionList(selected, list, ListItemStyle(), nullptr, nullptr);
}

int GUIListx::SelectionList(int selected, const std::vector<GUIContent>& list, const platform::GuiStyle& elementStyle) {
    return SelectionList(selected, list, elementStyle, nullptr, nullptr);
}

int GUIListx::SelectionList(int selected, const std::vector<GUIContent>& list, const DoubleClickCallback& callback,
                            const ClickAndSelectCallback& clickCallback) {
    return SelectionList(selected, list, ListItemStyle(), callback, clickCallback);
}

int GUIListx::SelectionList(int selected, const std::vector<GUIContent>& list, const platform::GuiStyle& elementStyle,
                            const DoubleClickCallback& callback, const ClickAndSelectCallback& clickCallback) {
    using platform::Gui;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const platform::Rect r = Gui::GetLayoutRect(list[i].text, elementStyle);
        const platform::GuiEvent e = Gui::CurrentEvent();
        const bool hovered = Gui::IsEnabled() && r.Contains(e.mousePosition);
        // A double click selects on its first press and runs the callback on its second; a press
        // with count 3 matches neither branch.
        if (hovered && IsDown(e, 1)) {
            Log("Select!");
            if (clickCallback) clickCallback(i);
            selected = i;
            Gui::UseEvent();
        } else if (hovered && callback && IsDown(e, 2)) {
            Log("Dbl Click!");
            // The list must still hold row i when the callback returns, because the row is drawn
            // from list[i] below.
            callback(i);
            Gui::UseEvent();
        }
        // Drawn in every frame: this GUI has one event per frame, so a frame
        // that handles a click is also the frame that shows it.
        Gui::DrawStyled(r, list[i].text, elementStyle, i == selected, &list[i].image);
    }
    return selected;
}

int GUIListx::SelectionList(int selected, const std::vector<std::string>& list) {
    return SelectionList(selected, list, ListItemStyle(), nullptr);
}

int GUIListx::SelectionList(int selected, const std::vector<std::string>& list, const platform::GuiStyle& elementStyle) {
    return SelectionList(selected, list, elementStyle, nullptr);
}

int GUIListx::SelectionList(int selected, const std::vector<std::string>& list, const DoubleClickCallback& callback) {
    return SelectionList(selected, list, ListItemStyle(), callback);
}

int GUIListx::SelectionList(int selected, const std::vector<std::string>& list, const platform::GuiStyle& elementStyle,
                            const DoubleClickCallback& callback) {
    using platform::Gui;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const platform::Rect r = Gui::GetLayoutRect(list[i], elementStyle);
        const platform::GuiEvent e = Gui::CurrentEvent();
        const bool hovered = Gui::IsEnabled() && r.Contains(e.mousePosition);
        // This also takes the second press of a double click, so the callback waits for the
        // release.
        if (hovered && IsDown(e, 0)) {
            selected = i;
            Gui::UseEvent();
        } else if (hovered && callback && e.type == platform::GuiEventType::MouseUp && e.clickCount == 2) {
            callback(i);
            Gui::UseEvent();
        }
        Gui::DrawStyled(r, list[i], elementStyle, i == selected);
    }
    return selected;
}
