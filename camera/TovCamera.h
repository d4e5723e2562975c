#pragma once
// camera/: the main camera's controller. It keeps a preset per camera mode,
// lets the level editor fly, pan, turn and zoom with keyboard and mouse,
// holds the fixed in-game view each stage supplies (widened on tablet-shaped
// screens) and shows the background plane behind it.
// May include: platform/.
// To add a camera mode: extend eCameraMode, create
// its preset in TovCamera::Awake and give it a branch in the per-frame
// controls.
#include <functional>
#include <map>
#include <vector>

#include "camera/BoardFraming.h"
#include "camera/TovBGSpace.h"
#include "camera/TovCameraInfo.h"
#include "camera/eCameraMode.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {
class Camera;
class Engine;
class GameObject;
}  // namespace platform

class TovCamera : public platform::Component {
public:
    struct Resolution {
        int width = 0;
        int height = 0;
        bool operator==(const Resolution&) const = default;
    };

    // No frame moves or turns the camera further than a frame this long would.
    static constexpr float kMaxStepSeconds = 0.01f;
    // Euler x the mouse may lift the view to: 20° above the horizon.
    static constexpr float kPitchLimitDegrees = 340;
    // The scroll input counts 0.1 per wheel notch, so one notch zooms the
    // orthographic size by 0.5 and moves the perspective camera 10 units.
    static constexpr float kScrollPerNotch = 0.1f;
    // Below this width-to-height ratio a screen counts as tablet-shaped.
    static constexpr float kTabletRatio = 1.7f;

    platform::Vector3 m_mousePosPrev{};
    platform::Vector3 m_mousePosDelta{};
    float m_MoveSpeed = 20;
    float m_RotationSpeed = 10;
    float m_BasicMoveSpeed = 20;
    float m_FastMoveSpeed = 50;
    float m_WheelMoveFactor = 500;
    eCameraMode m_NowMode = eCameraMode::Perspective;
    std::map<eCameraMode, TovCameraInfo> m_Cameraz;
    std::map<eCameraMode, TovCameraInfo> m_CamerazOriginal;
    bool m_DisableMove = false;
    bool m_CameraYAngleLimit = true;
    platform::Ref<TovBGSpace> BGImage;
    float FactorToTablet = 1;
    Resolution NowRes;
    // The in-game view's framing (set by the scene; unset, the stored view is
    // shown as it is): the boxes of the blocks on the board, and the screen
    // boxes of the HUD widgets no block may hide behind.
    std::function<std::vector<framing::WorldBox>()> FramedBoxes;
    std::function<std::vector<platform::Rect>()> KeepOutBoxes;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Moves, turns and projects the camera as the mode's preset says.
    void ChangeCamera(eCameraMode mode);
    // The live preset: changing it changes what later ChangeCamera calls do.
    // An unknown mode is logged and gets a throwaway default preset.
    TovCameraInfo& GetCameraInfo(eCameraMode mode);
    void SetInGameCamera(const TovCameraInfo& info);
    void SetInGameCameraZoom(float orthographicSize);
    void SaveNowCameraInfo();
    void SaveNowCameraInfoToInGameCamera();
    void ResetNowSelectedCamerasPosition();

    // The camera as it stands, to leave a view and come back to it exactly
    // (the editor's view across a test play): its mode, pose, projection and
    // size, with whatever flying, panning and wheel zoom did to them.
    struct View {
        TovCameraInfo shown;  // CameraMode names the mode in use
        platform::Vector3 framingShift{};
        float framingZoom = 1;
    };
    View CurrentView() const;
    // Puts the camera back as the view says, without touching any preset.
    void ShowView(const View& view);

    // Movement primitives, scaled by the move or rotation speed and the
    // capped frame time.
    void Move_Forward(float value);
    void Move_Left();
    void Move_Right();
    void Move_SideStep(float value);
    void Move_WorldUp();
    void Move_WorldDown();
    void Move_SelfDown();  // along the camera's own up
    void Move_SelfUp();    // against the camera's own up
    void RotateLeftRight(float value);
    void RotateX(float value);
    void ResizeIso(float value);

    // FactorToTablet on a screen narrower than 1.7 : 1, else 1.
    float GetTabletZoomFactor();
    void SetInGameBG(bool isShow);

private:
    platform::Camera* ViewCamera() const;
    float StepSeconds() const;
    bool FindPreset(eCameraMode mode, const char* caller, TovCameraInfo*& preset);
    void CreatePreset(eCameraMode mode, platform::Vector3 position, platform::Quaternion rotation,
                      bool isOrthographic, float orthographicSize);
    Resolution CurrentResolution() const;
    // Pans and widens the in-game view just applied until every block shows.
    void FrameInGameView(platform::Camera& camera);
    void CheckWindowSize();
    void RunModeControls();
    void FreeFlight();
    void TopPanning();
    void MouseRotation();
    void LimitPitch();
    void Wheel();

    TovCameraInfo m_ScratchPreset;  // handed out for unknown modes
    // What the framing added to the in-game preset on screen, so the preset
    // taken back from the screen is the stage's own view.
    platform::Vector3 m_FramingShift{};
    float m_FramingZoom = 1;
};

// A pleasant first view from in front of the 10 × 10 board, looking at its middle.
platform::Vector3 DefaultCameraPosition();
platform::Quaternion DefaultCameraRotation();

// Builds the scene's main camera object "MainCamera": a platform::Camera, a
// TovCamera whose Perspective and Quarter presets take the given pose, and a
// hidden TovBGSpace child far behind the board. Awake of the new parts runs
// when the caller's batch ends (at once when there is none).
platform::GameObject* CreateMainCameraObject(platform::Engine& engine,
                                             platform::Vector3 startPos = DefaultCameraPosition(),
                                             platform::Quaternion startRot = DefaultCameraRotation());
