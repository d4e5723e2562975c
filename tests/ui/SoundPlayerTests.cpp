#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/SoundBank.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessHost.h"
#include "ui/TovSoundPlayer.h"
#include "units/UnitTypes.h"

namespace {

using Source = TovSoundPlayer::Source;
using SourceField = Source TovSoundPlayer::*;

struct NamedSource {
    const char* name;
    SourceField field;
};

const NamedSource kAllSources[] = {
    {"BGM", &TovSoundPlayer::BGM},
    {"EndingBGM", &TovSoundPlayer::EndingBGM},
    {"PickUp", &TovSoundPlayer::PickUp},
    {"SetDown", &TovSoundPlayer::SetDown},
    {"CantMove", &TovSoundPlayer::CantMove},
    {"ColorChange", &TovSoundPlayer::ColorChange},
    {"RayRotation", &TovSoundPlayer::RayRotation},
    {"MultipleRayRotation", &TovSoundPlayer::MultipleRayRotation},
    {"ReflectorRotation", &TovSoundPlayer::ReflectorRotation},
    {"GrowUp1", &TovSoundPlayer::GrowUp1},
    {"GrowUp2", &TovSoundPlayer::GrowUp2},
    {"GrowUp3", &TovSoundPlayer::GrowUp3},
    {"GrowUp4", &TovSoundPlayer::GrowUp4},
    {"MenuClick", &TovSoundPlayer::MenuClick},
    {"Clear", &TovSoundPlayer::Clear},
    {"BlockComplete", &TovSoundPlayer::BlockComplete},
};

struct EffectCase {
    const char* name;
    std::function<void(TovSoundPlayer&)> play;
    SourceField expected;
};

const std::vector<EffectCase>& EffectCases() {
    static const std::vector<EffectCase> cases = {
        {"PlayPickUp", [](TovSoundPlayer& p) { p.PlayPickUp(); }, &TovSoundPlayer::PickUp},
        {"PlaySetDown", [](TovSoundPlayer& p) { p.PlaySetDown(); }, &TovSoundPlayer::SetDown},
        {"PlayCantMove", [](TovSoundPlayer& p) { p.PlayCantMove(); }, &TovSoundPlayer::CantMove},
        {"PlayColorChange", [](TovSoundPlayer& p) { p.PlayColorChange(); }, &TovSoundPlayer::ColorChange},
        {"PlayRayRotation", [](TovSoundPlayer& p) { p.PlayRayRotation(); }, &TovSoundPlayer::RayRotation},
        {"PlayClear", [](TovSoundPlayer& p) { p.PlayClear(); }, &TovSoundPlayer::Clear},
        {"PlayBlockComplete", [](TovSoundPlayer& p) { p.PlayBlockComplete(); }, &TovSoundPlayer::BlockComplete},
        {"PlayMenuClick", [](TovSoundPlayer& p) { p.PlayMenuClick(); }, &TovSoundPlayer::MenuClick},
        {"PlayRotation(Reflector)",
         [](TovSoundPlayer& p) { p.PlayRotation(eUnitType::Reflector, eUnitDirection::Top); },
         &TovSoundPlayer::ReflectorRotation},
    };
    return cases;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::RegisterAudioManagerTemplate(host.engine());
        root = host.engine().Instantiate("PreFab/AudioManager");
        ASSERT_NE(root, nullptr);
        player = root->GetComponent<TovSoundPlayer>();
        ASSERT_NE(player, nullptr);
        host.Step();
        host.audio().ClearRecord();
    }

    std::string ClipOf(SourceField field) const { return (player->*field)->clip->name; }

    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& p : host.audio().played()) names.push_back(p.clip);
        return names;
    }

    bool Playing(SourceField field) const { return (player->*field)->isPlaying(); }

    platform::HeadlessHost host;
    platform::GameObject* root = nullptr;
    TovSoundPlayer* player = nullptr;
};

}  // namespace

TEST_F(SoundPlayerTest, TemplateBuildsThePlayerWithEverySourceOnItsOwnChild) {
    EXPECT_EQ(TovSoundPlayer::Instance, player);
    EXPECT_TRUE(player->IsSoundOn);
    EXPECT_TRUE(player->IsBGMOn);
    std::set<const platform::AudioClip*> clips;
    for (const auto& [name, field] : kAllSources) {
        SCOPED_TRACE(name);
        const Source& source = player->*field;
        ASSERT_TRUE(source);
        EXPECT_EQ(source->gameObject().parent(), root);
        EXPECT_EQ(source->gameObject().name, name);
        ASSERT_TRUE(source->clip);
        EXPECT_GT(source->clip->lengthSeconds(), 0.02);
        EXPECT_GT(source->volume, 0.0f);
        EXPECT_LE(source->volume, 1.0f);
        clips.insert(source->clip.get());
    }
    EXPECT_EQ(clips.size(), std::size(kAllSources)) << "every sound has a clip of its own";
    EXPECT_TRUE(player->BGM->loop);
    EXPECT_TRUE(player->EndingBGM->loop);
    EXPECT_TRUE(player->BGM->clip->lengthSeconds() >= 16 && player->BGM->clip->lengthSeconds() <= 24);
}

TEST_F(SoundPlayerTest, EachEffectPlaysItsOwnSourceOnceFromTheStart) {
    for (const auto& c : EffectCases()) {
        SCOPED_TRACE(c.name);
        host.audio().ClearRecord();
        (player->*c.expected)->loop = true;  // left looping by someone: the effect still plays once
        c.play(*player);
        ASSERT_EQ(Played(), std::vector<std::string>{ClipOf(c.expected)});
        EXPECT_FALSE(host.audio().played()[0].loop);
        EXPECT_TRUE(Playing(c.expected));
    }
}

TEST_F(SoundPlayerTest, RotationSoundFollowsTheUnitTypeAndDirection) {
    struct Case {
        eUnitType type;
        eUnitDirection direction;
        SourceField expected;  // nullptr: nothing plays
    } cases[] = {
        {eUnitType::ColorRay, eUnitDirection::Left, &TovSoundPlayer::RayRotation},
        {eUnitType::ColorChange, eUnitDirection::Bottom, &TovSoundPlayer::ColorChange},
        {eUnitType::MultipleColorSpread, eUnitDirection::Top, &TovSoundPlayer::MultipleRayRotation},
        {eUnitType::Reflector, eUnitDirection::Right, &TovSoundPlayer::ReflectorRotation},
        {eUnitType::GrowSpread, eUnitDirection::Left, &TovSoundPlayer::GrowUp1},
        {eUnitType::GrowSpread, eUnitDirection::Top, &TovSoundPlayer::GrowUp2},
        {eUnitType::GrowSpread, eUnitDirection::Right, &TovSoundPlayer::GrowUp3},
        {eUnitType::GrowSpread, eUnitDirection::Bottom, &TovSoundPlayer::GrowUp4},
        {eUnitType::GrowSpread, eUnitDirection::None, &TovSoundPlayer::GrowUp2},
        {eUnitType::GrowSpread, eUnitDirection::Check2, &TovSoundPlayer::GrowUp2},
        {eUnitType::GrowSpread, static_cast<eUnitDirection>(-3), &TovSoundPlayer::GrowUp2},
        {eUnitType::None, eUnitDirection::Left, nullptr},
        {eUnitType::Disabled, eUnitDirection::Left, nullptr},
        {eUnitType::ColorSpread, eUnitDirection::Left, nullptr},
        {eUnitType::Colorable, eUnitDirection::Top, nullptr},
        {eUnitType::RainbowSpread, eUnitDirection::Top, nullptr},
        {eUnitType::CountMax, eUnitDirection::Top, nullptr},
        {static_cast<eUnitType>(99), eUnitDirection::Top, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(static_cast<int>(c.direction)));
        host.audio().ClearRecord();
        player->PlayRotation(c.type, c.direction);
        if (!c.expected) {
            EXPECT_TRUE(Played().empty());
            continue;
        }
        ASSERT_EQ(Played(), std::vector<std::string>{ClipOf(c.expected)});
        EXPECT_FALSE(host.audio().played()[0].loop);
    }
}

TEST_F(SoundPlayerTest, WithEffectsOffNoEffectPlaysButTheMusicDoes) {
    player->SetSoundOnOff(false);
    for (const auto& c : EffectCases()) c.play(*player);
    player->PlayRotation(eUnitType::GrowSpread, eUnitDirection::Left);
    EXPECT_TRUE(Played().empty());

    player->PlayBGM(false);
    player->PlayEndingBGM();
    EXPECT_EQ(Played(), (std::vector<std::string>{ClipOf(&TovSoundPlayer::BGM), ClipOf(&TovSoundPlayer::EndingBGM)}));

    // The in-game menu writes the switch directly; switching back on restores the effects.
    host.audio().ClearRecord();
    player->IsSoundOn = true;
    player->PlayPickUp();
    EXPECT_EQ(Played(), std::vector<std::string>{ClipOf(&TovSoundPlayer::PickUp)});
}

// The switch is remembered across runs, so the title and game mode, which
// ask for the music, must not bring it back while the player has it off.
TEST_F(SoundPlayerTest, MusicSwitchedOffStaysSilentEvenWhenTheTitleOrGameModeAsksForIt) {
    for (bool isForce : {true, false}) {
        SCOPED_TRACE(isForce ? "PlayBGM(true)" : "PlayBGM(false)");
        player->SetBGMOnOff(true);
        ASSERT_TRUE(Playing(&TovSoundPlayer::BGM));
        player->SetBGMOnOff(false);
        EXPECT_FALSE(player->IsBGMOn);
        EXPECT_FALSE(Playing(&TovSoundPlayer::BGM));

        // Play goes on around it without bringing the music back.
        player->PlayMenuClick();
        player->PlayClear();
        host.RunFor(2.0);
        EXPECT_FALSE(Playing(&TovSoundPlayer::BGM));

        host.audio().ClearRecord();
        player->PlayBGM(isForce);
        EXPECT_TRUE(Played().empty());
        EXPECT_FALSE(Playing(&TovSoundPlayer::BGM));
        EXPECT_FALSE(player->IsBGMOn);

        // Switched on again, the music plays and the title may restart it.
        player->SetBGMOnOff(true);
        host.audio().ClearRecord();
        player->PlayBGM(true);
        EXPECT_EQ(Played(), std::vector<std::string>{ClipOf(&TovSoundPlayer::BGM)});
        EXPECT_TRUE(host.audio().played()[0].loop);
    }
}

TEST_F(SoundPlayerTest, PlayBgmWithoutForceLeavesRunningMusicUnbroken) {
    player->PlayBGM(true);
    host.RunFor(3.0);
    host.audio().ClearRecord();

    player->PlayBGM(false);
    EXPECT_TRUE(Played().empty()) << "the running music must not restart";
    EXPECT_TRUE(Playing(&TovSoundPlayer::BGM));

    player->PlayBGM(true);
    EXPECT_EQ(Played(), std::vector<std::string>{ClipOf(&TovSoundPlayer::BGM)}) << "forced: from the start";

    // The music loops: it is still playing long after one pass of its clip.
    host.RunFor(player->BGM->clip->lengthSeconds() + 1.0, 0.25);
    EXPECT_TRUE(Playing(&TovSoundPlayer::BGM));
}

TEST_F(SoundPlayerTest, MusicSwitchOnRestartsAndStopsOnlyTheTitleMusic) {
    player->PlayBGM(true);
    player->PlayEndingBGM();
    host.RunFor(1.0);
    host.audio().ClearRecord();

    player->SetBGMOnOff(true);
    EXPECT_EQ(Played(), std::vector<std::string>{ClipOf(&TovSoundPlayer::BGM)}) << "switching on plays from the start";
    player->SetBGMOnOff(false);
    EXPECT_FALSE(Playing(&TovSoundPlayer::BGM));
    EXPECT_TRUE(Playing(&TovSoundPlayer::EndingBGM));

    player->EndingBGM->loop = false;
    player->PlayEndingBGM();
    EXPECT_TRUE(player->EndingBGM->loop);
    player->StopEndingBGM();
    EXPECT_FALSE(Playing(&TovSoundPlayer::EndingBGM));

    player->PlayBGM(true);
    player->StopBGM();
    EXPECT_FALSE(Playing(&TovSoundPlayer::BGM));
}

TEST_F(SoundPlayerTest, SecondClickRestartsTheClickRatherThanOverlappingIt) {
    const double length = player->MenuClick->clip->lengthSeconds();
    player->PlayMenuClick();
    host.Step(length * 0.6);
    player->PlayMenuClick();

    const auto& played = host.audio().played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].voice, played[1].voice) << "one voice: the second click replaces the first";
    host.Step(length * 0.6);  // past the end of the first click, inside the second
    EXPECT_TRUE(Playing(&TovSoundPlayer::MenuClick));
    host.Step(length * 0.6);
    EXPECT_FALSE(Playing(&TovSoundPlayer::MenuClick));
}

TEST_F(SoundPlayerTest, PlayerAndItsMusicSurviveSceneLoads) {
    host.engine().RegisterScene("Elsewhere", [](platform::Engine& e) { e.CreateObject("SceneObject"); });
    player->PlayBGM(true);
    ASSERT_TRUE(host.engine().LoadSceneNow("Elsewhere"));
    host.Step();
    ASSERT_EQ(TovSoundPlayer::Instance, player);
    EXPECT_TRUE(player->IsAlive());
    EXPECT_TRUE(Playing(&TovSoundPlayer::BGM));
    player->PlayBGM(false);
    EXPECT_EQ(host.audio().played().size(), 1u) << "the music ran on unbroken";
}

TEST_F(SoundPlayerTest, InstanceIsClearedOnlyByTheInstanceItself) {
    platform::GameObject* second = host.engine().Instantiate("PreFab/AudioManager");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TovSoundPlayer::Instance, second->GetComponent<TovSoundPlayer>());
    host.engine().Destroy(root);
    EXPECT_EQ(TovSoundPlayer::Instance, second->GetComponent<TovSoundPlayer>());
    host.engine().Destroy(second);
    EXPECT_EQ(TovSoundPlayer::Instance, nullptr);
}

TEST_F(SoundPlayerTest, PlayerWithoutSourcesIgnoresEveryCall) {
    platform::GameObject* bare = host.engine().CreateObject("BareSoundPlayer");
    auto* empty = bare->AddComponent<TovSoundPlayer>();
    for (const auto& c : EffectCases()) c.play(*empty);
    empty->PlayRotation(eUnitType::GrowSpread, eUnitDirection::Left);
    empty->PlayBGM(true);
    empty->PlayBGM(false);
    empty->SetBGMOnOff(true);
    empty->SetBGMOnOff(false);
    empty->PlayEndingBGM();
    empty->StopEndingBGM();
    empty->StopBGM();
    EXPECT_TRUE(Played().empty());

    // Sources destroyed under a working player leave it quiet, not broken.
    host.engine().Destroy(root->FindChild("MenuClick"));
    player->PlayMenuClick();
    EXPECT_TRUE(Played().empty());
}

// --- the synthesised clips ----------------------------------------------------

namespace {

double PeakDb(const platform::AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
    return peak > 0 ? 20 * std::log10(peak / 32767.0) : -999;
}

double Rms(const platform::AudioClip& clip, size_t begin, size_t end) {
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += double(clip.samples[i]) * clip.samples[i];
    return std::sqrt(sum / double(end - begin));
}

}  // namespace

TEST(SoundBankTest, ClipsAreMadeOnceAndSitBelowFullScale) {
    const content::SoundBank& bank = content::GetSoundBank();
    EXPECT_EQ(&bank, &content::GetSoundBank());
    const content::SoundBank::Clip clips[] = {
        bank.titleTheme,  bank.endingTheme,       bank.pickUp,           bank.setDown,     bank.cantMove,
        bank.colorChange, bank.rayRotation,       bank.multipleRayRotation, bank.reflectorRotation,
        bank.growUp1,     bank.growUp2,           bank.growUp3,          bank.growUp4,     bank.menuClick,
        bank.clear,       bank.blockComplete,
    };
    for (const auto& clip : clips) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GT(clip->sampleRate, 0);
        const double peak = PeakDb(*clip);
        EXPECT_LE(peak, -2.9) << "headroom for mixing";
        EXPECT_GE(peak, -6.0) << "not near-silent";
    }
}

TEST(SoundBankTest, MusicLoopsWithoutASeam) {
    const content::SoundBank& bank = content::GetSoundBank();
    for (const auto& clip : {bank.titleTheme, bank.endingTheme}) {
        SCOPED_TRACE(clip->name);
        const auto& s = clip->samples;
        ASSERT_GT(s.size(), 4096u);
        // The jump from the last sample back to the first is no bigger than
        // the steps inside the music.
        int largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
        // The notes ringing at the end carry on over the start: no gap of silence.
        const size_t window = size_t(clip->sampleRate / 20);
        const double head = Rms(*clip, 0, window);
        const double tail = Rms(*clip, s.size() - window, s.size());
        EXPECT_GT(head, tail * 0.25);
        EXPECT_GT(tail, head * 0.25);
    }
}
