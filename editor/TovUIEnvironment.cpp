/*
 * Links the camera list and the main camera both ways: Update copies the camera's mode into the
 * list, and a choice in the list is parsed back into a mode.
 */
#include "editor/TovUIEnvironment.h"

#include "camera/TovCamera.h"
#include "platform/Engine.h"

void TovUIEnvironment::Update() {
    if (!m_CameraSelectList || !m_MainCamera) return;
    const std::string now = CameraModeName(m_MainCamera->m_NowMode);
    if (m_CameraSelectList->value() == now) return;
    const auto& options = m_CameraSelectList->options;
    // Set without notifying, so that following the camera is not taken for the author's choice. A
    // mode missing from the options leaves the list as it is.
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i] == now) m_CameraSelectList->SetIndexWithoutNotify(static_cast<int>(i));
}

void TovUIEnvironment::OnCameraResetButtonClicked() {
    if (m_MainCamera) m_MainCamera->ResetNowSelectedCamerasPosition();
}

void TovUIEnvironment::OnCameraSelectListValueChange() {
    if (!m_CameraSelectList) return;
    const std::string value = m_CameraSelectList->value();
    engine().log().Info("Camera : " + value + "\n");
    eCameraMode mode;
    if (!m_MainCamera || !TryParseCameraMode(value, mode)) return;
    m_MainCamera->SaveNowCameraInfo();
    m_MainCamera->ChangeCamera(mode);
}
