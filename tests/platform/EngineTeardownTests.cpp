#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// Destroyed objects leave their parent's list and the object list at the
// end of the frame, but they read as gone at once; the living keep their order.
TEST(EngineTeardown, DestroyedChildrenReadAsGoneAtOnceAndLeaveTheListsByTheFrameEnd) {
    platform::Engine engine;
    platform::GameObject* parent = engine.CreateObject("Parent");
    std::vector<platform::GameObject*> children;
    for (const char* name : {"A", "B", "C", "D"}) children.push_back(engine.CreateObject(name, parent));
    engine.CreateObject("Grandchild", children[1]);
    const size_t before = engine.objectCount();

    engine.Destroy(children[1]);
    engine.Destroy(children[3]);
    EXPECT_EQ(engine.objectCount(), before - 3);
    EXPECT_EQ(parent->FindChild("B"), nullptr);
    EXPECT_EQ(parent->FindChild("Grandchild"), nullptr);
    EXPECT_EQ(engine.Find("D"), nullptr);

    engine.Tick(0.01);
    std::vector<std::string> left;
    for (const auto& child : parent->children()) left.push_back(child ? child->name : "(gone)");
    EXPECT_EQ(left, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(engine.objectCount(), before - 3);
    EXPECT_EQ(engine.objects().size(), before - 3);
    for (const auto& object : engine.objects()) EXPECT_TRUE(object->IsAlive());
}
