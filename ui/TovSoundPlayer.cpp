#include "ui/TovSoundPlayer.h"

#include "platform/Engine.h"
#include "rules/TovUnitKindTraits.h"
#include "ui/TovPlayerSettings.h"

TovSoundPlayer* TovSoundPlayer::EnsureInstance(platform::Engine& engine) {
    if (Instance) return Instance;
    if (platform::GameObject* player = engine.Instantiate(kTemplatePath)) {
        Instance = player->GetComponent<TovSoundPlayer>();
        engine.DontDestroyOnLoad(player);
    }
    return Instance;
}

void TovSoundPlayer::Awake() {
    Instance = this;
    // The switches as the player last left them (both on the first time).
    IsSoundOn = player_settings::IsSwitchOn(engine().prefs(), player_settings::kSoundOnKey);
    IsBGMOn = player_settings::IsSwitchOn(engine().prefs(), player_settings::kMusicOnKey);
    // The one player of the run outlives every scene, whoever created it.
    engine().DontDestroyOnLoad(&gameObject());
}

void TovSoundPlayer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TovSoundPlayer::PlayBGM(bool isForce) {
    // Music switched off stays off, also across scenes and restarts.
    if (!BGM || !IsBGMOn) return;
    if (isForce || !BGM->isPlaying()) PlayLooped(BGM);
}

void TovSoundPlayer::StopBGM() {
    if (BGM) BGM->Stop();
}

void TovSoundPlayer::PlayEndingBGM() { PlayLooped(EndingBGM); }

void TovSoundPlayer::StopEndingBGM() {
    if (EndingBGM) EndingBGM->Stop();
}

void TovSoundPlayer::PlayPickUp() { PlayEffect(PickUp); }
void TovSoundPlayer::PlaySetDown() { PlayEffect(SetDown); }
void TovSoundPlayer::PlayCantMove() { PlayEffect(CantMove); }
void TovSoundPlayer::PlayColorChange() { PlayEffect(ColorChange); }
void TovSoundPlayer::PlayRayRotation() { PlayEffect(RayRotation); }
void TovSoundPlayer::PlayClear() { PlayEffect(Clear); }
void TovSoundPlayer::PlayBlockComplete() { PlayEffect(BlockComplete); }
void TovSoundPlayer::PlayMenuClick() { PlayEffect(MenuClick); }

void TovSoundPlayer::PlayRotation(eUnitType unitType, eUnitDirection unitDirection) {
    PlayEffect(RotationSource(unitType, unitDirection));
}

TovSoundPlayer::Source TovSoundPlayer::RotationSource(eUnitType unitType, eUnitDirection unitDirection) const {
    // Which sound a kind's turn makes is a column of the kind table.
    switch (KindTraits(unitType).turnSound) {
        case eTurnSound::Ray: return RayRotation;
        case eTurnSound::ColorChange: return ColorChange;
        case eTurnSound::MultipleRay: return MultipleRayRotation;
        case eTurnSound::Reflector: return ReflectorRotation;
        case eTurnSound::GrowStage:
            switch (unitDirection) {
                case eUnitDirection::Left: return GrowUp1;
                case eUnitDirection::Right: return GrowUp3;
                case eUnitDirection::Bottom: return GrowUp4;
                default: return GrowUp2;
            }
        case eTurnSound::None: break;
    }
    return {};
}

void TovSoundPlayer::SetSoundOnOff(bool flag) { IsSoundOn = flag; }

void TovSoundPlayer::SetBGMOnOff(bool flag) {
    IsBGMOn = flag;
    if (flag)
        PlayLooped(BGM);
    else
        StopBGM();
}

// Effects play once from their start; one still sounding starts over.
void TovSoundPlayer::PlayEffect(const Source& source) {
    if (!IsSoundOn || !source) return;
    source->loop = false;
    source->Play();
}

void TovSoundPlayer::PlayLooped(const Source& source) {
    if (!source) return;
    source->loop = true;
    source->Play();
}
