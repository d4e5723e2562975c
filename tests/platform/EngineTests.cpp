#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/headless/HeadlessHost.h"

using namespace platform;

namespace {

// Records every lifecycle call in one shared journal.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
};

class Probe : public Component {
public:
    Probe(Journal& journal, std::string id) : m_journal(journal), m_id(std::move(id)) {}
    void Awake() override { m_journal.Add(m_id, "Awake"); }
    void OnEnable() override { m_journal.Add(m_id, "OnEnable"); }
    void Start() override { m_journal.Add(m_id, "Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedSteps; }
    void OnDisable() override { m_journal.Add(m_id, "OnDisable"); }
    void OnDestroy() override { m_journal.Add(m_id, "OnDestroy"); }
    int updates = 0;
    int fixedSteps = 0;

private:
    Journal& m_journal;
    std::string m_id;
};

std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(l);
    return out;
}

// Kinds that each override a few hooks; every call goes to the journal.
class Journaled : public Component {
public:
    Journaled(Journal& journal, std::string id) : journal(journal), id(std::move(id)) {}
    Journal& journal;
    std::string id;
};
struct Plain : Journaled {
    using Journaled::Journaled;
};
struct Updating : Journaled {
    using Journaled::Journaled;
    void Update() override { journal.Add(id, "Update"); }
};
struct UpdatingByItsBase : Updating {  // declares nothing: the base's Update is its own
    using Updating::Updating;
};
struct Stepping : Journaled {
    using Journaled::Journaled;
    void FixedUpdate() override { journal.Add(id, "FixedUpdate"); }
};
struct Drawing : Journaled {
    using Journaled::Journaled;
    void OnGUI() override { journal.Add(id, "OnGUI"); }
};
struct Starting : Journaled {
    using Journaled::Journaled;
    void Start() override { journal.Add(id, "Start"); }
};
struct Ending : Journaled {
    using Journaled::Journaled;
    void OnDisable() override { journal.Add(id, "OnDisable"); }
    void OnDestroy() override { journal.Add(id, "OnDestroy"); }
};

template <class Kind>
void AddChildWith(GameObject* parent, Journal& journal, const char* id) {
    parent->engine().CreateObject(id, parent)->AddComponent<Kind>(journal, id);
}

}  // namespace

TEST(EngineLifecycle, EveryAwakeOfASceneRunsBeforeAnyStartInCreationOrder) {
    Journal journal;  // outlives the host, whose objects write to it as they go
    HeadlessHost host;
    host.engine().RegisterScene("Test", [&](Engine& e) {
        for (const char* id : {"a", "b", "c"}) e.CreateObject(id)->AddComponent<Probe>(journal, id);
    });
    ASSERT_TRUE(host.engine().LoadSceneNow("Test"));
    host.Step();
    const std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                               "c.Awake", "c.OnEnable", "a.Start", "b.Start", "c.Start"};
    EXPECT_EQ(journal.lines, expected);
}

TEST(EngineLifecycle, InactiveObjectAwakensOnFirstActivationAndDestroyRunsDisableThenDestroy) {
    Journal journal;  // outlives the host, whose objects write to it as they go
    HeadlessHost host;
    GameObject* object = host.engine().CreateObject("hidden");
    object->SetActive(false);
    auto* probe = object->AddComponent<Probe>(journal, "p");
    host.Step();
    EXPECT_TRUE(journal.lines.empty());
    object->SetActive(true);
    host.Step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start"}));
    EXPECT_EQ(probe->updates, 1);
    journal.lines.clear();
    host.engine().Destroy(object);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
}

TEST(EngineLifecycle, DisabledComponentIsAwokenButNotStartedOrUpdated) {
    Journal journal;  // outlives the host, whose objects write to it as they go
    HeadlessHost host;
    host.engine().BeginBatch();
    auto* probe = host.engine().CreateObject("o")->AddComponent<Probe>(journal, "p");
    probe->SetEnabled(false);
    host.engine().EndBatch();
    host.StepFrames(3);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.Awake"}));
    EXPECT_EQ(probe->updates, 0);
    probe->SetEnabled(true);
    host.Step();
    EXPECT_EQ(Only(journal.lines, "Start").size(), 1u);
    EXPECT_EQ(probe->updates, 1);
}

TEST(EngineObjects, HandlesReadEmptyOnceTheTargetIsDestroyed) {
    Journal journal;  // outlives the host, whose objects write to it as they go
    HeadlessHost host;
    GameObject* parent = host.engine().CreateObject("parent");
    GameObject* child = host.engine().CreateObject("child", parent);
    Ref<GameObject> parentRef = parent, childRef = child;
    Ref<Probe> probeRef = child->AddComponent<Probe>(journal, "p");
    ASSERT_TRUE(probeRef && childRef);
    host.engine().Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.get(), nullptr);
    host.Step();  // memory is released at the end of the frame; the handles stay empty
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(host.engine().Find("child"), nullptr);
}

TEST(EngineObjects, DestroyingAComponentLeavesItsObject) {
    Journal journal;  // outlives the host, whose objects write to it as they go
    HeadlessHost host;
    GameObject* object = host.engine().CreateObject("o");
    Ref<Probe> probe = object->AddComponent<Probe>(journal, "p");
    host.engine().Destroy(probe.get());
    EXPECT_FALSE(probe);
    EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(object));
}

// GetComponent answers the first live component of the kind asked for,
// however often it is asked and whatever was asked for before.
TEST(EngineObjects, GetComponentFindsTheFirstLiveMatchAsComponentsComeAndGo) {
    Journal journal;
    HeadlessHost host;
    GameObject* object = host.engine().CreateObject("o");
    EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
    BoxCollider* box = object->AddComponent<BoxCollider>();
    Probe* first = object->AddComponent<Probe>(journal, "first");
    Probe* second = object->AddComponent<Probe>(journal, "second");
    EXPECT_EQ(object->GetComponent<Probe>(), first);
    EXPECT_EQ(object->GetComponent<Probe>(), first);
    EXPECT_EQ(object->GetComponent<Collider>(), box);  // another kind, through its base
    EXPECT_EQ(object->GetComponent<Probe>(), first);
    EXPECT_EQ(object->GetComponent<Component>(), box);
    host.engine().Destroy(first);
    EXPECT_EQ(object->GetComponent<Probe>(), second);
    host.Step();  // the destroyed component is released
    EXPECT_EQ(object->GetComponent<Probe>(), second);
    host.engine().Destroy(box);
    EXPECT_EQ(object->GetComponent<Collider>(), nullptr);
    EXPECT_EQ(object->GetComponent<Component>(), second);
    host.engine().Destroy(second);
    EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
    Probe* third = object->AddComponent<Probe>(journal, "third");
    EXPECT_EQ(object->GetComponent<Probe>(), third);
}

TEST(EngineScenes, LoadingASceneKeepsOnlyObjectsMarkedToSurvive) {
    HeadlessHost host;
    Engine& engine = host.engine();
    engine.RegisterScene("One", [](Engine& e) {
        e.CreateObject("scenery");
        e.DontDestroyOnLoad(e.CreateObject("music"));
    });
    engine.RegisterScene("Two", [](Engine& e) { e.CreateObject("other"); });
    engine.LoadSceneNow("One");
    Ref<GameObject> scenery = engine.Find("scenery"), music = engine.Find("music");
    engine.LoadScene("Two");  // at the end of the frame
    EXPECT_TRUE(scenery);
    host.Step();
    EXPECT_FALSE(scenery);
    EXPECT_TRUE(music);
    EXPECT_NE(engine.Find("other"), nullptr);
    EXPECT_EQ(engine.activeSceneName(), "Two");
    EXPECT_FALSE(engine.LoadSceneNow("Missing"));
}

TEST(EngineTemplates, InstantiateBuildsAFreshCopyAndAMissingPathYieldsNothing) {
    Journal journal;  // outlives the host, whose objects write to it as they go
    HeadlessHost host;
    host.engine().RegisterTemplate("PreFab/Thing", [&](Engine& e) {
        GameObject* root = e.CreateObject("Thing");
        root->AddComponent<Probe>(journal, "thing");
        e.CreateObject("Part", root);
        return root;
    });
    GameObject* a = host.engine().Instantiate("PreFab/Thing");
    GameObject* b = host.engine().Instantiate("PreFab/Thing");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->FindChild("Part"), nullptr);
    EXPECT_EQ(Only(journal.lines, "Awake").size(), 2u);
    EXPECT_EQ(host.engine().Instantiate("PreFab/Missing"), nullptr);
}

TEST(EngineTime, FixedStepsCatchUpAndLongStallsAreCapped) {
    Journal journal;  // outlives the host, whose objects write to it as they go
    HeadlessHost host;
    auto* probe = host.engine().CreateObject("o")->AddComponent<Probe>(journal, "p");
    // 0.02 s steps: five 0.01 s frames give 2 steps; one 0.1 s frame then adds 5;
    // a 10 s stall counts as the 1/3 s cap (game time 0.4833: step 24).
    host.StepFrames(5, 0.01);
    EXPECT_EQ(host.engine().time().fixedStepCount, 2);
    host.Step(0.1);
    EXPECT_EQ(host.engine().time().fixedStepCount, 7);
    host.Step(10.0);
    EXPECT_EQ(host.engine().time().fixedStepCount, 24);
    EXPECT_NEAR(host.engine().time().time, 0.15 + 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(host.engine().time().realtimeSinceStartup, 10.15, 1e-9);
    // The component had started before its first fixed step, so it saw every one after it.
    EXPECT_EQ(probe->fixedSteps, host.engine().time().fixedStepCount);
    EXPECT_EQ(probe->updates, 7);
}

namespace {
class RoutineHost : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;
    Routine Child() {
        log.push_back("child start");
        co_await NextFrame{};
        log.push_back("child end");
    }
    Routine Steps() {
        const Time& t = engine().time();
        log.push_back("start f" + std::to_string(t.frameCount));
        co_await NextFrame{};
        log.push_back("frame f" + std::to_string(t.frameCount));
        co_await WaitForSeconds{0.5f};
        log.push_back("game t" + std::to_string(static_cast<int>(t.time * 100 + 0.5)));
        co_await WaitForSecondsRealtime{0.25f};
        log.push_back("real");
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("until");
        co_await Child();
        log.push_back("after child");
    }
};
}  // namespace

TEST(EngineRoutines, EachKindOfWaitResumesWhenItIsOver) {
    HeadlessHost host;
    auto* owner = host.engine().CreateObject("o")->AddComponent<RoutineHost>();
    const double frame = 0.125;  // exact in binary, so the waits end on known frames
    host.Step(frame);            // frame 1
    owner->StartCoroutine(owner->Steps());
    EXPECT_EQ(owner->log, (std::vector<std::string>{"start f1"}));
    host.Step(frame);
    EXPECT_EQ(owner->log.back(), "frame f2");
    host.StepFrames(3, frame);  // game time 0.625: not yet 0.5 s after 0.25
    EXPECT_EQ(owner->log.back(), "frame f2");
    host.Step(frame);
    EXPECT_EQ(owner->log.back(), "game t75");
    // Game time frozen: real time still passes.
    host.engine().time().timeScale = 0;
    host.StepFrames(3, frame);
    EXPECT_EQ(owner->log.back(), "real");
    host.StepFrames(5);
    EXPECT_EQ(owner->log.back(), "real");
    owner->flag = true;
    host.Step();
    EXPECT_EQ(owner->log.back(), "child start");
    host.Step();
    EXPECT_EQ(owner->log.back(), "child end");
    host.Step();
    EXPECT_EQ(owner->log.back(), "after child");
    EXPECT_EQ(host.engine().routineCount(), 0u);
}

TEST(EngineRoutines, ARoutineEndsWithItsOwner) {
    HeadlessHost host;
    GameObject* object = host.engine().CreateObject("o");
    auto* owner = object->AddComponent<RoutineHost>();
    owner->StartCoroutine(owner->Steps());
    EXPECT_EQ(host.engine().routineCount(), 1u);
    host.engine().Destroy(object);
    host.StepFrames(2);
    EXPECT_EQ(host.engine().routineCount(), 0u);
}

TEST(EnginePhysics, RayCastHitsTheNearestColliderOfTheNamedLayerOnly) {
    HeadlessHost host;
    Engine& engine = host.engine();
    auto box = [&](const char* name, float z, const char* layer) {
        GameObject* o = engine.CreateObject(name);
        o->transform().localPosition = {0, 0, z};
        o->AddComponent<BoxCollider>()->layer = layer;
        return o;
    };
    box("near-other-layer", 2, "SelectableObject");
    GameObject* nearHit = box("near", 5, "InGameSelection");
    box("far", 9, "InGameSelection");
    GameObject* hidden = box("hidden", 3, "InGameSelection");
    hidden->SetActive(false);
    const Ray ray{{0, 0, -10}, {0, 0, 1}};
    auto hit = Physics::Raycast(engine, ray, 100, "InGameSelection");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), nearHit);
    EXPECT_NEAR(hit->distance, 14.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(engine, ray, 10, "InGameSelection"));  // too short
    EXPECT_FALSE(Physics::Raycast(engine, ray, 100, "PickingPlane"));
    // A collider with a second layer answers on both, and on no third.
    GameObject* both = box("both", 1, "PickingPlane");
    both->GetComponent<BoxCollider>()->alsoLayer = LayerName(std::string_view("InGameSelection"));
    for (const char* layer : {"PickingPlane", "InGameSelection"}) {
        auto onEither = Physics::Raycast(engine, ray, 100, layer);
        ASSERT_TRUE(onEither) << layer;
        EXPECT_EQ(onEither->object.get(), both) << layer;
    }
    EXPECT_EQ(Physics::Raycast(engine, ray, 100, "SelectableObject")->object->name, "near-other-layer");
}

// A layer is its name, however the name was spelled out: made at run time,
// from a literal, or by default.
TEST(EnginePhysics, ALayerIsTheSameLayerWhereverItsNameComesFrom) {
    const std::string madeAtRunTime = std::string("Selectable") + "Object";
    LayerName a(madeAtRunTime), b(std::string_view("SelectableObject")), other(std::string_view("Selectable"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(&a.str(), &b.str()) << "kept once";
    EXPECT_NE(a, other);
    EXPECT_EQ(a, "SelectableObject");
    EXPECT_NE(a, "selectableobject");
    EXPECT_EQ(LayerName(), "Default");
    other = madeAtRunTime;
    EXPECT_EQ(other, a);
    // Asking after a layer keeps no name: one never given stays unknown.
    ASSERT_TRUE(LayerName::Known("SelectableObject"));
    EXPECT_EQ(*LayerName::Known("SelectableObject"), a);
    EXPECT_FALSE(LayerName::Known("NoColliderIsOnThisLayer"));
    EXPECT_FALSE(LayerName::Known("NoColliderIsOnThisLayer")) << "the first ask did not keep it";
}

TEST(EngineLifecycle, EachKindIsCalledForTheHooksItOverridesInCreationOrder) {
    EXPECT_EQ(HooksOverriddenBy<Plain>(), 0);
    EXPECT_EQ(HooksOverriddenBy<Updating>(), kHookUpdate);
    EXPECT_EQ(HooksOverriddenBy<UpdatingByItsBase>(), kHookUpdate);
    EXPECT_EQ(HooksOverriddenBy<Stepping>(), kHookFixedUpdate);
    EXPECT_EQ(HooksOverriddenBy<Drawing>(), kHookOnGUI);
    EXPECT_EQ(HooksOverriddenBy<Starting>(), kHookStart);
    EXPECT_EQ(HooksOverriddenBy<Ending>(), kHookOnDisable | kHookOnDestroy);
    EXPECT_EQ(HooksOverriddenBy<Probe>(), kHookAll & ~kHookOnGUI);

    Journal journal;  // outlives the host, whose objects write to it as they go
    HeadlessHost host;
    Engine& e = host.engine();
    GameObject* root = e.CreateObject("root");
    AddChildWith<Updating>(root, journal, "u1");
    AddChildWith<Plain>(root, journal, "p");
    AddChildWith<Drawing>(root, journal, "d");
    AddChildWith<UpdatingByItsBase>(root, journal, "u2");
    AddChildWith<Stepping>(root, journal, "s");
    AddChildWith<Starting>(root, journal, "st");
    AddChildWith<Ending>(root, journal, "e");
    host.Step(0.02);  // one fixed step
    const std::vector<std::string> frame = {"st.Start", "s.FixedUpdate", "u1.Update", "u2.Update", "d.OnGUI"};
    EXPECT_EQ(journal.lines, frame);

    journal.lines.clear();
    e.Destroy(root);
    host.Step(0.02);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"e.OnDisable", "e.OnDestroy"}))
        << "the dying still say goodbye; the destroyed get no frame";
}

namespace {
// On enabling, switches another object on or off: the switch inside runs
// while the outer one is still going through its components.
struct Switcher : Journaled {
    using Journaled::Journaled;
    GameObject* other = nullptr;
    bool otherActive = true;
    void OnEnable() override {
        journal.Add(id, "OnEnable");
        if (other) other->SetActive(otherActive);
    }
    void OnDisable() override { journal.Add(id, "OnDisable"); }
};
}  // namespace

TEST(EngineLifecycle, AnObjectSwitchedFromInsideAnotherSwitchGetsEveryCallAndTheOuterSwitchFinishes) {
    Journal journal;
    HeadlessHost host;
    Engine& engine = host.engine();
    GameObject* outer = engine.CreateObject("outer");
    GameObject* inner = engine.CreateObject("inner");
    GameObject* deepest = engine.CreateObject("deepest");
    for (GameObject* o : {outer, inner, deepest}) o->SetActive(false);
    auto* first = outer->AddComponent<Switcher>(journal, "outer1");
    outer->AddComponent<Switcher>(journal, "outer2");
    first->other = inner;
    auto* middle = inner->AddComponent<Switcher>(journal, "inner1");
    inner->AddComponent<Switcher>(journal, "inner2");
    middle->other = deepest;
    deepest->AddComponent<Switcher>(journal, "deepest");
    host.Step();
    journal.lines.clear();

    outer->SetActive(true);  // three switches deep, each with components left to visit
    EXPECT_EQ(Only(journal.lines, "OnEnable"),
              (std::vector<std::string>{"outer1.OnEnable", "inner1.OnEnable", "deepest.OnEnable", "inner2.OnEnable",
                                        "outer2.OnEnable"}));
    journal.lines.clear();
    for (GameObject* o : {outer, inner, deepest}) o->SetActive(false);
    outer->SetActive(true);  // again, with the lists kept from the first time
    EXPECT_EQ(Only(journal.lines, "OnEnable"),
              (std::vector<std::string>{"outer1.OnEnable", "inner1.OnEnable", "deepest.OnEnable", "inner2.OnEnable",
                                        "outer2.OnEnable"}));
}
