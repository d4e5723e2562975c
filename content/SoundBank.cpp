#include "content/SoundBank.h"

#include <future>
#include <mutex>
#include <vector>

#include "content/Music.h"
#include "content/SoundSynth.h"
#include "content/SoundEffects.h"
#include "platform/Application.h"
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

// Every clip of the bank with its name and its maker.
struct ClipRecipe {
    SoundBank::Clip SoundBank::*clip;
    const char* name;
    SoundBank::Clip (*make)();
};

const ClipRecipe kRecipes[] = {
    {&SoundBank::titleTheme, "TitleTheme", &ComposeTitleTheme},
    {&SoundBank::endingTheme, "EndingTheme", &ComposeEndingTheme},
    {&SoundBank::pickUp, "PickUp", &MakePickUpSound},
    {&SoundBank::setDown, "SetDown", &MakeSetDownSound},
    {&SoundBank::cantMove, "CantMove", &MakeCantMoveSound},
    {&SoundBank::colorChange, "ColorChange", &MakeColorChangeSound},
    {&SoundBank::rayRotation, "RayRotation", &MakeRayRotationSound},
    {&SoundBank::multipleRayRotation, "MultipleRayRotation", &MakeMultipleRayRotationSound},
    {&SoundBank::reflectorRotation, "ReflectorRotation", &MakeReflectorRotationSound},
    {&SoundBank::growUp1, "GrowUp1", [] { return MakeGrowUpSound(1); }},
    {&SoundBank::growUp2, "GrowUp2", [] { return MakeGrowUpSound(2); }},
    {&SoundBank::growUp3, "GrowUp3", [] { return MakeGrowUpSound(3); }},
    {&SoundBank::growUp4, "GrowUp4", [] { return MakeGrowUpSound(4); }},
    {&SoundBank::menuClick, "MenuClick", &MakeMenuClickSound},
    {&SoundBank::clear, "Clear", &MakeClearSound},
    {&SoundBank::blockComplete, "BlockComplete", &MakeBlockCompleteSound},
};

// The run's bank: synthesising (or silent), or not asked for yet.
std::mutex g_bankMutex;
std::shared_future<SoundBank> g_bank;

SoundBank SilentSoundBank() {
    SoundBank bank;
    for (const ClipRecipe& recipe : kRecipes) {
        auto clip = std::make_shared<platform::AudioClip>();
        clip->name = recipe.name;
        clip->sampleRate = synth::kSampleRate;
        bank.*recipe.clip = std::move(clip);
    }
    return bank;
}

// On worker threads where there are any, else when first needed.
std::launch WorkerLaunch() {
    return platform::WorkerThreadsAvailable() ? std::launch::async : std::launch::deferred;
}

}  // namespace

SoundBank SynthesiseSoundBank() {
    // Each clip on its own thread: they share nothing but read-only tables.
    std::vector<std::future<SoundBank::Clip>> made;
    for (const ClipRecipe& recipe : kRecipes) made.push_back(std::async(WorkerLaunch(), recipe.make));
    SoundBank bank;
    for (size_t i = 0; i < made.size(); ++i) bank.*kRecipes[i].clip = made[i].get();
    return bank;
}

void StartSoundSynthesis() {
    std::lock_guard lock(g_bankMutex);
    if (!g_bank.valid()) g_bank = std::async(WorkerLaunch(), &SynthesiseSoundBank).share();
}

void UseSilentSounds() {
    std::lock_guard lock(g_bankMutex);
    if (g_bank.valid()) return;
    std::promise<SoundBank> silent;
    silent.set_value(SilentSoundBank());
    g_bank = silent.get_future().share();
}

const SoundBank& GetSoundBank() {
    StartSoundSynthesis();
    std::shared_future<SoundBank> bank;
    {
        std::lock_guard lock(g_bankMutex);
        bank = g_bank;
    }
    return bank.get();  // the shared state lives in g_bank for the rest of the run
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
