#include "editor/TovUIEnvironment.h"

#include "camera/TovCamera.h"
#include "platform/Engine.h"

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
