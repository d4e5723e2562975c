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

// At the engine's end its goodbye does one more thing to the scene.
struct Parting : platform::Component {
    enum class Deed { Nothing, MakesAnObject, DestroysAnother, ReadsItsParent } deed = Deed::Nothing;
    platform::Ref<platform::GameObject> other;
    bool* sawParent = nullptr;
    void OnDestroy() override {
        switch (deed) {
            case Deed::Nothing: break;
            case Deed::MakesAnObject: engine().CreateObject("Late", &gameObject()); break;
            case Deed::DestroysAnother: engine().Destroy(other.get()); break;
            case Deed::ReadsItsParent: *sawParent = gameObject().parent() != nullptr; break;
        }
    }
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

// Destroying a list is destroying each entry in turn: an entry already gone
// (with an earlier one, or twice in the list) or empty is passed over, and
// an OnDestroy that destroys a later entry leaves nothing to do for it.
TEST(EngineTeardown, DestroyingAListDestroysEachEntryOnce) {
    platform::Engine engine;
    int destroyed = 0;
    std::vector<platform::GameObject*> roots;
    for (int i = 0; i < 20; ++i) {
        platform::GameObject* root = engine.CreateObject("Root" + std::to_string(i));
        root->AddComponent<Counted>()->destroyed = &destroyed;
        engine.CreateObject("Child", root)->AddComponent<Counted>()->destroyed = &destroyed;
        roots.push_back(root);
    }
    platform::GameObject* kept = engine.CreateObject("Kept");
    auto* parting = roots[3]->AddComponent<Parting>();
    parting->deed = Parting::Deed::DestroysAnother;
    parting->other = roots[15];
    std::vector<platform::GameObject*> list = roots;
    list.insert(list.begin() + 5, roots[0]->children().front().get());  // gone with roots[0] by then
    list.insert(list.begin() + 9, nullptr);
    list.push_back(roots[7]);

    engine.Destroy(list);
    EXPECT_EQ(destroyed, 40);
    for (platform::GameObject* root : roots) EXPECT_FALSE(root->IsAlive());
    EXPECT_EQ(engine.objectCount(), 1u);
    engine.Tick(0.01);
    ASSERT_EQ(engine.objects().size(), 1u);
    EXPECT_EQ(engine.objects().front().get(), kept);
}

// The engine's end gives every goodbye a standing scene, frees everything
// (whatever the goodbyes did to it), and leaves outside handles empty.
TEST(EngineTeardown, GoodbyesSeeTheSceneStandingAndHandlesOutliveTheEngineEmpty) {
    using Deed = Parting::Deed;
    for (Deed deed : {Deed::Nothing, Deed::MakesAnObject, Deed::DestroysAnother, Deed::ReadsItsParent}) {
        SCOPED_TRACE(static_cast<int>(deed));
        bool sawParent = false;
        platform::Ref<platform::GameObject> root, child, bystander;
        platform::Ref<Parting> goodbye;
        {
            platform::Engine engine;
            root = engine.CreateObject("Root");
            child = engine.CreateObject("Child", root.get());
            bystander = engine.CreateObject("Bystander");
            goodbye = child->AddComponent<Parting>();
            goodbye->deed = deed;
            goodbye->other = bystander;
            goodbye->sawParent = &sawParent;
        }
        EXPECT_FALSE(root);
        EXPECT_FALSE(child);
        EXPECT_FALSE(bystander);
        EXPECT_FALSE(goodbye);
        EXPECT_EQ(sawParent, deed == Deed::ReadsItsParent) << "the parent still stands when its child says goodbye";
    }
}
