#include "content/SoundBank.h"

#include "content/Music.h"
#include "content/SoundEffects.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "ui/TovSoundPlayer.h"

namespace content {
namespace {

// One child of the sound player: which field it fills, with which clip.
struct SourceSetup {
    const char* name;
    TovSoundPlayer::Source TovSoundPlayer::*field;
    SoundBank::Clip SoundBank::*clip;
    float volume;
    bool loop;
};

// Music sits under the effects; the clear fanfare stands out.
constexpr SourceSetup kSources[] = {
    {"BGM", &TovSoundPlayer::BGM, &SoundBank::titleTheme, 0.55f, true},
    {"EndingBGM", &TovSoundPlayer::EndingBGM, &SoundBank::endingTheme, 0.55f, true},
    {"PickUp", &TovSoundPlayer::PickUp, &SoundBank::pickUp, 0.7f, false},
    {"SetDown", &TovSoundPlayer::SetDown, &SoundBank::setDown, 0.7f, false},
    {"CantMove", &TovSoundPlayer::CantMove, &SoundBank::cantMove, 0.6f, false},
    {"ColorChange", &TovSoundPlayer::ColorChange, &SoundBank::colorChange, 0.6f, false},
    {"RayRotation", &TovSoundPlayer::RayRotation, &SoundBank::rayRotation, 0.6f, false},
    {"MultipleRayRotation", &TovSoundPlayer::MultipleRayRotation, &SoundBank::multipleRayRotation, 0.6f, false},
    {"ReflectorRotation", &TovSoundPlayer::ReflectorRotation, &SoundBank::reflectorRotation, 0.6f, false},
    {"GrowUp1", &TovSoundPlayer::GrowUp1, &SoundBank::growUp1, 0.65f, false},
    {"GrowUp2", &TovSoundPlayer::GrowUp2, &SoundBank::growUp2, 0.65f, false},
    {"GrowUp3", &TovSoundPlayer::GrowUp3, &SoundBank::growUp3, 0.65f, false},
    {"GrowUp4", &TovSoundPlayer::GrowUp4, &SoundBank::growUp4, 0.65f, false},
    {"MenuClick", &TovSoundPlayer::MenuClick, &SoundBank::menuClick, 0.5f, false},
    {"Clear", &TovSoundPlayer::Clear, &SoundBank::clear, 0.85f, false},
    {"BlockComplete", &TovSoundPlayer::BlockComplete, &SoundBank::blockComplete, 0.7f, false},
};

}  // namespace

SoundBank SynthesiseSoundBank() {
    SoundBank bank;
    bank.titleTheme = ComposeTitleTheme();
    bank.endingTheme = ComposeEndingTheme();
    bank.pickUp = MakePickUpSound();
    bank.setDown = MakeSetDownSound();
    bank.cantMove = MakeCantMoveSound();
    bank.colorChange = MakeColorChangeSound();
    bank.rayRotation = MakeRayRotationSound();
    bank.multipleRayRotation = MakeMultipleRayRotationSound();
    bank.reflectorRotation = MakeReflectorRotationSound();
    bank.growUp1 = MakeGrowUpSound(1);
    bank.growUp2 = MakeGrowUpSound(2);
    bank.growUp3 = MakeGrowUpSound(3);
    bank.growUp4 = MakeGrowUpSound(4);
    bank.menuClick = MakeMenuClickSound();
    bank.clear = MakeClearSound();
    bank.blockComplete = MakeBlockCompleteSound();
    return bank;
}

const SoundBank& GetSoundBank() {
    static const SoundBank bank = SynthesiseSoundBank();
    return bank;
}

void RegisterAudioManagerTemplate(platform::Engine& engine) {
    engine.RegisterTemplate(TovSoundPlayer::kTemplatePath, [](platform::Engine& e) {
        const SoundBank& bank = GetSoundBank();
        platform::GameObject* root = e.CreateObject("AudioManager");
        auto* player = root->AddComponent<TovSoundPlayer>();
        for (const SourceSetup& setup : kSources) {
            platform::GameObject* child = e.CreateObject(setup.name, root);
            auto* source = child->AddComponent<platform::AudioSource>();
            source->clip = bank.*setup.clip;
            source->volume = setup.volume;
            source->loop = setup.loop;
            player->*setup.field = source;
        }
        return root;
    });
}

}  // namespace content
