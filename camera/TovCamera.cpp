#include "camera/TovCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "camera/ScreenRatio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"

using platform::KeyCode;
using platform::Quaternion;
using platform::Vector3;

namespace {

std::string ModeText(eCameraMode mode) {
    const char* name = CameraModeName(mode);
    return name ? name : std::to_string(static_cast<int32_t>(mode));
}

}  // namespace

// --- lifecycle ------------------------------------------------------------

void TovCamera::Awake() {
    m_MoveSpeed = 20;
    m_RotationSpeed = 10;
    m_BasicMoveSpeed = 20;
    m_FastMoveSpeed = 50;
    m_WheelMoveFactor = 500;

    if (!ViewCamera()) engine().log().Error("TovCamera: no Camera on \"" + gameObject().name + "\"\n");

    const Vector3 startPosition = transform().position();
    const Quaternion startRotation = transform().rotation();
    CreatePreset(eCameraMode::Perspective, startPosition, startRotation, false, 0);
    CreatePreset(eCameraMode::Top, {5, 8, 5}, Quaternion::Euler(90, 0, 0), true, 6);
    CreatePreset(eCameraMode::Quarter, startPosition, startRotation, true, 6);
    CreatePreset(eCameraMode::InGameIso, {1, 6, 1}, Quaternion::Euler(45, 45, 0), true, 5);
}

void TovCamera::Start() { NowRes = CurrentResolution(); }

void TovCamera::Update() {
    CheckWindowSize();
    if (m_DisableMove) return;
    RunModeControls();
    // Takes effect from the next frame.
    m_MoveSpeed = engine().input().GetKey(KeyCode::LeftShift) ? m_FastMoveSpeed : m_BasicMoveSpeed;
}

void TovCamera::CreatePreset(eCameraMode mode, Vector3 position, Quaternion rotation, bool isOrthographic,
                             float orthographicSize) {
    const TovCameraInfo preset(mode, position, rotation, isOrthographic, orthographicSize);
    m_Cameraz.insert_or_assign(mode, preset);
    m_CamerazOriginal.insert_or_assign(mode, TovCameraInfo(preset));
}

// --- presets ----------------------------------------------------------------

bool TovCamera::FindPreset(eCameraMode mode, const char* caller, TovCameraInfo*& preset) {
    auto it = m_Cameraz.find(mode);
    if (it == m_Cameraz.end()) {
        engine().log().Error(std::string("TovCamera::") + caller + " - no preset for camera mode " + ModeText(mode) +
                             "\n");
        preset = nullptr;
        return false;
    }
    preset = &it->second;
    return true;
}

void TovCamera::ChangeCamera(eCameraMode mode) {
    if (m_Cameraz.empty()) return;
    TovCameraInfo* preset = nullptr;
    if (!FindPreset(mode, "ChangeCamera", preset)) return;

    m_NowMode = mode;
    transform().SetPosition(preset->Position);
    transform().SetRotation(preset->Rotation);
    if (platform::Camera* camera = ViewCamera()) {
        camera->orthographic = preset->IsOrthographic;
        float size = preset->OrthographicSize;
        if (mode == eCameraMode::InGameIso) size *= GetTabletZoomFactor();
        camera->orthographicSize = size;
        m_FramingShift = {};
        m_FramingZoom = 1;
        if (mode == eCameraMode::InGameIso) FrameInGameView(*camera);
    }
    SetInGameBG(mode == eCameraMode::InGameIso);
}

TovCameraInfo& TovCamera::GetCameraInfo(eCameraMode mode) {
    TovCameraInfo* preset = nullptr;
    if (FindPreset(mode, "GetCameraInfo", preset)) return *preset;
    // Writes to it go nowhere; the next miss starts from the defaults again.
    m_ScratchPreset = TovCameraInfo();
    m_ScratchPreset.CameraMode = mode;
    return m_ScratchPreset;
}

void TovCamera::SetInGameCamera(const TovCameraInfo& info) {
    m_Cameraz.insert_or_assign(eCameraMode::InGameIso, TovCameraInfo(info));
    ChangeCamera(eCameraMode::InGameIso);
}

void TovCamera::SetInGameCameraZoom(float orthographicSize) {
    TovCameraInfo* preset = nullptr;
    if (!FindPreset(eCameraMode::InGameIso, "SetInGameCameraZoom", preset)) return;
    preset->OrthographicSize = orthographicSize;
    ChangeCamera(eCameraMode::InGameIso);
}

void TovCamera::SaveNowCameraInfo() {
    if (m_Cameraz.empty()) return;
    TovCameraInfo* preset = nullptr;
    if (!FindPreset(m_NowMode, "SaveNowCameraInfo", preset)) return;
    preset->Position = transform().position();
    preset->Rotation = transform().rotation();
}

void TovCamera::SaveNowCameraInfoToInGameCamera() {
    TovCameraInfo* preset = nullptr;
    if (!FindPreset(eCameraMode::InGameIso, "SaveNowCameraInfoToInGameCamera", preset)) return;
    const bool inGameView = m_NowMode == eCameraMode::InGameIso;
    // The in-game view on screen is framed to the window and widened for
    // tablets; the preset (and the stage file) keeps the view before that.
    preset->Position = transform().position() - (inGameView ? m_FramingShift : Vector3{});
    preset->Rotation = transform().rotation();
    if (platform::Camera* camera = ViewCamera()) {
        preset->IsOrthographic = camera->orthographic;
        float size = camera->orthographicSize;
        if (inGameView) size /= GetTabletZoomFactor() * m_FramingZoom;
        preset->OrthographicSize = size;
    }
}

void TovCamera::ResetNowSelectedCamerasPosition() {
    if (m_Cameraz.empty()) return;
    TovCameraInfo* preset = nullptr;
    if (!FindPreset(m_NowMode, "ResetNowSelectedCamerasPosition", preset)) return;
    auto original = m_CamerazOriginal.find(m_NowMode);
    if (original == m_CamerazOriginal.end()) {
        engine().log().Error("TovCamera::ResetNowSelectedCamerasPosition - no original preset for camera mode " +
                             ModeText(m_NowMode) + "\n");
        return;
    }
    preset->Position = original->second.Position;
    preset->Rotation = original->second.Rotation;
    transform().SetPosition(preset->Position);
    transform().SetRotation(preset->Rotation);
}

TovCamera::View TovCamera::CurrentView() const {
    View view;
    view.shown.CameraMode = m_NowMode;
    view.shown.Position = transform().position();
    view.shown.Rotation = transform().rotation();
    if (const platform::Camera* camera = ViewCamera()) {
        view.shown.IsOrthographic = camera->orthographic;
        view.shown.OrthographicSize = camera->orthographicSize;
    }
    view.framingShift = m_FramingShift;
    view.framingZoom = m_FramingZoom;
    return view;
}

void TovCamera::ShowView(const View& view) {
    m_NowMode = view.shown.CameraMode;
    transform().SetPosition(view.shown.Position);
    transform().SetRotation(view.shown.Rotation);
    if (platform::Camera* camera = ViewCamera()) {
        camera->orthographic = view.shown.IsOrthographic;
        camera->orthographicSize = view.shown.OrthographicSize;
    }
    m_FramingShift = view.framingShift;
    m_FramingZoom = view.framingZoom;
    SetInGameBG(m_NowMode == eCameraMode::InGameIso);
}

// --- screen and background --------------------------------------------------

float TovCamera::GetTabletZoomFactor() {
    if (FactorToTablet == 0) FactorToTablet = 1;
    return ScreenRatio(engine().screen()) < kTabletRatio ? FactorToTablet : 1;
}

void TovCamera::SetInGameBG(bool isShow) {
    if (!BGImage) {
        engine().log().Warning("TovCamera::SetInGameBG - no background plane\n");
        return;
    }
    BGImage->gameObject().SetActive(isShow);
    if (!isShow) return;
    if (platform::Camera* camera = ViewCamera()) BGImage->SetRatio(camera->orthographicSize);
}

TovCamera::Resolution TovCamera::CurrentResolution() const {
    return {engine().screen().width, engine().screen().height};
}

void TovCamera::CheckWindowSize() {
    const Resolution now = CurrentResolution();
    if (now == NowRes) return;
    NowRes = now;
    // The in-game view is framed afresh for the new shape.
    if (m_NowMode == eCameraMode::InGameIso) ChangeCamera(eCameraMode::InGameIso);
    // Shown and refitted whatever the mode.
    SetInGameBG(true);
}

void TovCamera::FrameInGameView(platform::Camera& camera) {
    if (!camera.orthographic || !FramedBoxes || !(camera.orthographicSize > 0)) return;
    const platform::Screen& screen = engine().screen();
    const auto width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
    if (width < 1 || height < 1) return;
    const framing::OrthoView stored{transform().position(), transform().rotation(), camera.orthographicSize};
    const framing::OrthoView fitted =
        framing::FitView(FramedBoxes(), stored, width, height, KeepOutBoxes ? KeepOutBoxes() : std::vector<platform::Rect>{},
                         framing::MarginPixels(width, height));
    m_FramingShift = fitted.position - stored.position;
    m_FramingZoom = fitted.orthographicSize / stored.orthographicSize;
    transform().SetPosition(fitted.position);
    camera.orthographicSize = fitted.orthographicSize;
}

// --- per-frame controls -----------------------------------------------------

void TovCamera::RunModeControls() {
    switch (m_NowMode) {
    case eCameraMode::Perspective:
    case eCameraMode::Quarter:
        FreeFlight();
        MouseRotation();
        Wheel();
        break;
    case eCameraMode::Top:
        TopPanning();
        Wheel();
        break;
    case eCameraMode::InGameIso:
    case eCameraMode::Max:
        break;  // the in-game view does not move
    }
}

void TovCamera::FreeFlight() {
    const platform::Input& input = engine().input();
    if (input.GetKey(KeyCode::W)) Move_Forward(1);
    if (input.GetKey(KeyCode::S)) Move_Forward(-1);
    if (input.GetKey(KeyCode::A)) Move_Left();
    if (input.GetKey(KeyCode::D)) Move_Right();
    if (input.GetKey(KeyCode::Q)) Move_WorldDown();
    if (input.GetKey(KeyCode::E)) Move_WorldUp();
    if (input.GetKey(KeyCode::F)) RotateLeftRight(-1);
    if (input.GetKey(KeyCode::H)) RotateLeftRight(1);
    if (input.GetKey(KeyCode::T)) RotateX(-1);
    if (input.GetKey(KeyCode::G)) RotateX(1);

    const float vertical = input.GetAxis("Vertical");
    if (std::fabs(vertical) > 0.01f) Move_Forward(2 * vertical);
    const float horizontal = input.GetAxis("Horizontal");
    if (std::fabs(horizontal) > 0.01f) Move_SideStep(2 * horizontal);
}

void TovCamera::TopPanning() {
    const platform::Input& input = engine().input();
    // Looking straight down, own up is world +z: W pans toward the far rows.
    if (input.GetKey(KeyCode::W)) Move_SelfDown();
    if (input.GetKey(KeyCode::S)) Move_SelfUp();
    if (input.GetKey(KeyCode::A)) Move_Left();
    if (input.GetKey(KeyCode::D)) Move_Right();
    if (input.GetKey(KeyCode::Q)) Move_WorldDown();
    if (input.GetKey(KeyCode::E)) Move_WorldUp();
}

void TovCamera::MouseRotation() {
    const platform::Input& input = engine().input();
    const Vector3 pointer = input.mousePosition();
    m_mousePosDelta = m_mousePosPrev - pointer;
    m_mousePosPrev = pointer;
    if (input.GetMouseButton(1)) {
        RotateLeftRight(-m_mousePosDelta.x);
        RotateX(m_mousePosDelta.y);
    }
    if (m_CameraYAngleLimit) LimitPitch();
}

void TovCamera::LimitPitch() {
    const Vector3 euler = transform().rotation().EulerAngles();
    // Straight down (90) and below is free; above the horizon stops at 340.
    if (euler.x > 90 && euler.x < kPitchLimitDegrees)
        transform().SetRotation(Quaternion::Euler(kPitchLimitDegrees, euler.y, euler.z));
}

void TovCamera::Wheel() {
    const float scroll = engine().input().mouseScrollDelta().y * kScrollPerNotch;
    if (scroll == 0) return;
    if (m_NowMode == eCameraMode::Perspective) Move_Forward(scroll * m_WheelMoveFactor);
    else ResizeIso(scroll * m_WheelMoveFactor);
}

// --- movement primitives ----------------------------------------------------

float TovCamera::StepSeconds() const {
    return std::min(static_cast<float>(engine().time().deltaTime()), kMaxStepSeconds);
}

void TovCamera::Move_Forward(float value) {
    transform().SetPosition(transform().position() + transform().forward() * (m_MoveSpeed * StepSeconds() * value));
}

void TovCamera::Move_Left() {
    transform().SetPosition(transform().position() - transform().right() * (m_MoveSpeed * StepSeconds()));
}

void TovCamera::Move_Right() {
    transform().SetPosition(transform().position() + transform().right() * (m_MoveSpeed * StepSeconds()));
}

void TovCamera::Move_SideStep(float value) {
    transform().SetPosition(transform().position() + transform().right() * (m_MoveSpeed * StepSeconds() * value));
}

void TovCamera::Move_WorldUp() {
    transform().SetPosition(transform().position() + Vector3::Up() * (m_MoveSpeed * StepSeconds()));
}

void TovCamera::Move_WorldDown() {
    transform().SetPosition(transform().position() - Vector3::Up() * (m_MoveSpeed * StepSeconds()));
}

void TovCamera::Move_SelfDown() {
    transform().SetPosition(transform().position() + transform().up() * (m_MoveSpeed * StepSeconds()));
}

void TovCamera::Move_SelfUp() {
    transform().SetPosition(transform().position() - transform().up() * (m_MoveSpeed * StepSeconds()));
}

void TovCamera::RotateLeftRight(float value) {
    transform().RotateAround(Vector3::Up(), m_RotationSpeed * StepSeconds() * value);
}

void TovCamera::RotateX(float value) {
    transform().RotateAround(transform().right(), m_RotationSpeed * StepSeconds() * value);
}

void TovCamera::ResizeIso(float value) {
    platform::Camera* camera = ViewCamera();
    if (!camera) return;
    camera->orthographicSize -= StepSeconds() * value;
}

platform::Camera* TovCamera::ViewCamera() const { return GetComponent<platform::Camera>(); }
