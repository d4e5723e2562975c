#include <gtest/gtest.h>

#include <set>

#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "platform/headless/HeadlessHost.h"
#include "ui/TovFadeOut.h"
#include "ui/TovScreenEffect.h"

namespace {

class ScreenEffect : public ::testing::Test {
protected:
    TovScreenEffect* Make(int materials) {
        platform::Engine& e = host.engine();
        e.BeginBatch();
        platform::GameObject* surface = e.CreateObject("Surface");
        surface->AddComponent<platform::MeshRenderer>();
        auto* effect = e.CreateObject("ScreenEffect")->AddComponent<TovScreenEffect>();
        effect->BGObject = surface;
        for (int i = 0; i < materials; ++i) {
            auto m = std::make_shared<platform::Material>();
            m->name = "Glow" + std::to_string(i);
            effect->BGMaterials.push_back(m);
        }
        e.EndBatch();
        return effect;
    }
    std::string OnSurface(TovScreenEffect* effect) {
        return effect->BGObject->GetComponent<platform::MeshRenderer>()->sharedMaterial->name;
    }
    int Completions() const {
        int n = 0;
        for (const auto& line : host.logLines()) n += line == "Light transition complete";
        return n;
    }
    platform::HeadlessHost host;
};

}  // namespace

TEST_F(ScreenEffect, AClearNeverChoosesTheLastOfSeveralMaterials) {
    struct Case {
        int materials;
        std::set<std::string> chosen;
    } cases[] = {{3, {"Glow0", "Glow1"}}, {2, {"Glow0"}}, {1, {"Glow0"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.materials);
        TovScreenEffect* effect = Make(c.materials);
        std::set<std::string> chosen;
        for (int i = 0; i < 200; ++i) {
            effect->GameClear();
            chosen.insert(OnSurface(effect));
            EXPECT_EQ(effect->BGMaterialForAlpha->name, OnSurface(effect));
            effect->Reset();
        }
        EXPECT_EQ(chosen, c.chosen);
        host.engine().Destroy(&effect->gameObject());
    }
}

TEST_F(ScreenEffect, TheSurfaceFadesInOverASecondAndTheRoutineEndsHalfASecondLater) {
    TovScreenEffect* effect = Make(3);
    host.Step();
    effect->GameClear();
    EXPECT_TRUE(effect->IsActive);
    EXPECT_EQ(effect->BGMaterialForAlpha->mainColor, (platform::Color{1, 1, 1, 0}));
    host.RunFor(0.5);
    EXPECT_NEAR(effect->BGMaterialForAlpha->mainColor.a, 0.5f, 0.02f);
    host.RunFor(0.6);
    EXPECT_EQ(effect->BGMaterialForAlpha->mainColor, (platform::Color{1, 1, 1, 1}));
    EXPECT_TRUE(effect->IsActive);
    EXPECT_EQ(Completions(), 0);
    host.RunFor(0.45);
    EXPECT_FALSE(effect->IsActive);
    EXPECT_EQ(Completions(), 1);
    EXPECT_EQ(effect->BGColor.a, 1.0f);  // it stays lit until a reset
}

TEST_F(ScreenEffect, AResetDuringTheFadeClearsAtOnceAndTheRoutineStopsNextFrame) {
    TovScreenEffect* effect = Make(3);
    effect->GameClear();
    host.RunFor(0.4);
    host.ClearLog();
    effect->Reset();
    EXPECT_EQ(host.logLines(), std::vector<std::string>{"Screen Effect Reset\n"});
    EXPECT_FALSE(effect->IsActive);
    EXPECT_EQ(effect->BGMaterialForAlpha->mainColor.a, 0.0f);
    host.Step();
    EXPECT_EQ(Completions(), 1);
    host.RunFor(1.0);
    EXPECT_EQ(effect->BGMaterialForAlpha->mainColor.a, 0.0f);
    EXPECT_EQ(Completions(), 1);
}

TEST_F(ScreenEffect, AClearRightAfterAResetStartsFromClear) {
    TovScreenEffect* effect = Make(3);
    effect->GameClear();
    host.RunFor(0.7);
    effect->Reset();
    effect->GameClear();
    host.Step();
    EXPECT_LT(effect->BGColor.a, 0.05f);  // the old fade does not carry on
    host.RunFor(1.6);
    EXPECT_EQ(effect->BGColor.a, 1.0f);
    EXPECT_EQ(Completions(), 2);
    EXPECT_FALSE(effect->IsActive);
}

TEST(FadeOutCurtain, OpacityMovesBySpeedPerFixedStepAndRests) {
    platform::HeadlessHost host;
    auto* curtain = host.engine().CreateObject("Curtain")->AddComponent<TovFadeOut>();
    ASSERT_TRUE(curtain->BlackCurtain);
    EXPECT_EQ(curtain->alpha(), 0.0f);
    curtain->DoFadeOut(2);  // half opacity per second
    EXPECT_EQ(curtain->FadeInOutSpeed, 0.5f);
    host.RunFor(1.0);
    EXPECT_NEAR(curtain->alpha(), 0.5f, 0.011f);
    host.RunFor(1.5);
    EXPECT_EQ(curtain->alpha(), 1.0f);
    EXPECT_EQ(curtain->FadeOutMode, TovFadeOut::eFadeOutMode::FadeOut);
    curtain->DoFadeIn(0);  // no time given: one opacity per second
    EXPECT_EQ(curtain->FadeInOutSpeed, 1.0f);
    host.RunFor(1.2);
    EXPECT_EQ(curtain->alpha(), 0.0f);
    curtain->FadeOutMode = TovFadeOut::eFadeOutMode::Fade;
    curtain->DoBlackCurtain();
    host.RunFor(0.5);
    EXPECT_EQ(curtain->alpha(), 1.0f);
    // Hidden with its object, shown again with it.
    curtain->gameObject().SetActive(false);
    EXPECT_FALSE(curtain->BlackCurtain->activeSelf());
    curtain->gameObject().SetActive(true);
    EXPECT_TRUE(curtain->BlackCurtain->activeSelf());
}
