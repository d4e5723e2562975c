#pragma once
// GUIListx: selectable lists for the immediate-mode GUI, one row per item in
// the current layout group. Every form takes the selected index and returns
// the new one. Rows with images answer a single click (click callback,
// "Select!") and a double click (double-click callback, "Dbl Click!") on the
// mouse-down; text rows select on any mouse-down and run their double-click
// callback on the mouse-up of a double click. A row counts as hovered with
// its left and top edges inside and its right and bottom edges outside.
// Disabled rows (Gui::SetEnabled(false)) are drawn greyed and ignore the pointer.
#include <functional>
#include <string>
#include <vector>

#include "platform/Gui.h"

// A list row: its text and its icon.
struct GUIContent {
    std::string text;
    platform::GuiImage image;
};

class GUIListx {
public:
    using DoubleClickCallback = std::function<void(int)>;
    using ClickAndSelectCallback = std::function<void(int)>;

    // The element style of the forms without one: "List Item".
    static platform::GuiStyle ListItemStyle();

    static int SelectionList(int selected, const std::vector<GUIContent>& list);
    static int SelectionList(int selected, const std::vector<GUIContent>& list, const platform::GuiStyle& elementStyle);
    static int SelectionList(int selected, const std::vector<GUIContent>& list, const DoubleClickCallback& callback,
                             const ClickAndSelectCallback& clickCallback);
    static int SelectionList(int selected, const std::vector<GUIContent>& list, const platform::GuiStyle& elementStyle,
                             const DoubleClickCallback& callback, const ClickAndSelectCallback& clickCallback);

    static int SelectionList(int selected, const std::vector<std::string>& list);
    static int SelectionList(int selected, const std::vector<std::string>& list, const platform::GuiStyle& elementStyle);
    static int SelectionList(int selected, const std::vector<std::string>& list, const DoubleClickCallback& callback);
    static int SelectionList(int selected, const std::vector<std::string>& list, const platform::GuiStyle& elementStyle,
                             const DoubleClickCallback& callback);

    // The height of one row in `style` (layout spacing excluded).
    static float RowHeight(const platform::GuiStyle& style);
};
