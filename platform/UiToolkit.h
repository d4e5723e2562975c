#pragma once
// UI toolkit: retained widgets for the game's menus and the editor's panels.
//
// A UiRoot (one per engine) owns the widgets; game code creates them with
// root.Create<UiButton>("Name", parent) and keeps the returned Ref<> handles,
// which read empty once a widget (or its parent) is destroyed. Each widget
// is laid out by a UiLayout against its parent or the screen, in reference
// pixels with y up; the root scales reference pixels to the screen. Widgets
// draw through Dear ImGui under the immediate-mode GUI (see Gui.h) and their
// listeners run during the GUI pass.
//
// Kinds: UiWidget (invisible container), UiLabel, UiSprite, UiButton,
// UiToggle, UiTextField, UiDropdown.
// To add a kind: derive from UiWidget, set raycastTarget if it should catch
// the pointer, override Draw (and IsInteractive + OnPointerClick to take
// clicks), drawing with GuiPainter in its .cpp; fire listeners from
// OnPointerClick or through UiRoot::Defer so they run after the drawing.
#include "platform/UiButton.h"
#include "platform/UiDropdown.h"
#include "platform/UiEvent.h"
#include "platform/UiLabel.h"
#include "platform/UiLayout.h"
#include "platform/UiRoot.h"
#include "platform/UiSprite.h"
#include "platform/UiTextField.h"
#include "platform/UiToggle.h"
#include "platform/UiWidget.h"
