#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"

namespace {

struct Counted : platform::Component {
    int* destroyed = nullptr;
    void OnDestroy() override { ++*destroyed; }
};

}  // namespace

// Class-wide Instance references are cleared in OnDestroy; an engine going
// away must therefore run it for every object, however many roots there are.
TEST(EngineTeardown, EveryObjectIsDestroyedWhenTheEngineGoes) {
    int destroyed = 0;
    {
        platform::Engine engine;
        for (int i = 0; i < 7; ++i) {
            platform::GameObject* root = engine.CreateObject("Root" + std::to_string(i));
            root->AddComponent<Counted>()->destroyed = &destroyed;
            engine.CreateObject("Child", root)->AddComponent<Counted>()->destroyed = &destroyed;
        }
        engine.DontDestroyOnLoad(engine.objects().front().get());
    }
    EXPECT_EQ(destroyed, 14);
}
