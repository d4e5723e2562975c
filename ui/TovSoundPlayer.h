#pragma once
// The one sound player of the run: the title/play music, the ending music
// and the short effects, each on its own audio source (a child object of
// the player, built by the "PreFab/AudioManager" template), and the
// player's switches for effects and music. It survives scene loads; every
// caller reaches it through Instance.
#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "units/UnitTypes.h"

namespace platform { class Engine; }

class TovSoundPlayer : public platform::Component {
public:
    using Source = platform::Ref<platform::AudioSource>;

    static inline TovSoundPlayer* Instance = nullptr;

    bool IsSoundOn = true;  // effects enabled
    bool IsBGMOn = true;    // the music switch last chosen; PlayBGM plays nothing while it is off
    Source BGM;
    Source EndingBGM;
    Source PickUp;
    Source SetDown;
    Source CantMove;
    Source ColorChange;
    Source RayRotation;
    Source MultipleRayRotation;
    Source ReflectorRotation;
    Source GrowUp1;  // sprout turned to face left
    Source GrowUp2;  // top (and any direction not listed)
    Source GrowUp3;  // right
    Source GrowUp4;  // bottom
    Source MenuClick;
    Source Clear;
    Source BlockComplete;

    // The resource the player is made from.
    static constexpr const char* kTemplatePath = "PreFab/AudioManager";
    // The run's player: the existing one, or a new one from its template,
    // kept across scene loads. Nothing when the template is missing.
    static TovSoundPlayer* EnsureInstance(platform::Engine& engine);

    void Awake() override;
    void OnDestroy() override;

    // Starts the music from its start, unless `isForce` is false and it is
    // already playing (so it runs on unbroken from the title into play).
    void PlayBGM(bool isForce);
    void StopBGM();
    void PlayEndingBGM();
    void StopEndingBGM();

    void PlayPickUp();
    void PlaySetDown();
    void PlayCantMove();
    // The turning sound of a unit kind, chosen by its type and new direction.
    void PlayRotation(eUnitType unitType, eUnitDirection unitDirection);
    void PlayColorChange();
    void PlayRayRotation();
    void PlayClear();
    void PlayBlockComplete();
    void PlayMenuClick();

    void SetSoundOnOff(bool flag);
    // The menu's music toggle: starts the music from its start or stops it.
    void SetBGMOnOff(bool flag);

private:
    // The source PlayRotation plays for a unit type and direction; empty
    // for kinds that make no turning sound.
    Source RotationSource(eUnitType unitType, eUnitDirection unitDirection) const;
    void PlayEffect(const Source& source);
    static void PlayLooped(const Source& source);
};
