#pragma once
// TovUIEnvironment: the editor's environment panel. Its camera list switches
// the view between the camera modes (the view being left is stored first),
// and its reset button puts the current mode's camera back to its preset.
// The water toggle and the background list are laid out for the author but
// do nothing yet.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UiDropdown.h"
#include "platform/UiToggle.h"

class TovCamera;

class TovUIEnvironment : public platform::Component {
public:
    platform::Ref<platform::UiToggle> m_CheckBox_Water;
    platform::Ref<platform::UiDropdown> m_CameraSelectList;  // entries: camera mode names
    platform::Ref<TovCamera> m_MainCamera;
    platform::Ref<platform::UiDropdown> m_BGSelectList;

    // The list names the camera mode in use, however it was chosen (the
    // developer overlay, a test play, a loaded stage's view).
    void Update() override;
    void OnCameraResetButtonClicked();
    void OnCameraSelectListValueChange();
};
