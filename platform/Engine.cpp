#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/GuiContext.h"
#include "platform/RecordingAudioOutput.h"
#include "platform/UiToolkit.h"

namespace platform {
namespace {
Engine* s_current = nullptr;
}

Engine* Engine::Current() { return s_current; }

Engine::Engine()
    : m_gui(std::make_unique<GuiContext>()),
      m_ui(std::make_unique<UiRoot>()),
      m_audio(std::make_unique<RecordingAudioOutput>()) {
    m_previousCurrent = s_current;
    s_current = this;
}

Engine::~Engine() {
    // The goodbyes first, while every object still stands and the services
    // are here: OnDisable and OnDestroy of the components whose kind has them
    // (managers clear their class-wide Instance there), in creation order.
    // By index: a goodbye may still add components.
    for (size_t i = 0; i < m_farewells.size(); ++i)
        if (Component* component = m_farewells[i]; component->IsAlive()) DestroyComponentNow(*component);
    for (auto& routine : m_routines) routine.handle.destroy();
    m_routines.clear();
    // Then everything goes in one pass, with no list to keep: each object's
    // components die with it, and every handle reads empty as its target's
    // memory is given back.
    m_components.clear();
    m_deadComponents.clear();
    std::vector<std::unique_ptr<GameObject>> objects = std::move(m_objects);
    FreeNewestFirst(objects);
    m_deadObjects.clear();
    if (s_current == this) s_current = m_previousCurrent;
}

// Frees objects back to front. Scene memory hands out the block freed last
// first, so freeing in reverse creation order leaves the free lists in
// address order: the next scene is laid out front to back again, and the
// passes that walk it in creation order (destroying, freeing) read memory
// in the direction the hardware prefetches. Freed front to back, every
// other scene came out reversed and took about a third longer to tear down.
// Each object's memory is a chain of blocks (object, lists, components);
// asking for the blocks of the objects a few places on lets their cache
// misses overlap instead of queueing one after another.
void Engine::FreeNewestFirst(std::vector<std::unique_ptr<GameObject>>& objects) {
    auto ahead = [&](size_t i, size_t by) -> const GameObject* { return i >= by ? objects[i - by].get() : nullptr; };
    for (size_t i = objects.size(); i-- > 0;) {
        if (const GameObject* o = ahead(i, 16)) o->PrefetchBlock();
        if (const GameObject* o = ahead(i, 8)) o->PrefetchLists();
        if (const GameObject* o = ahead(i, 4)) o->PrefetchComponents();
        objects[i].reset();
    }
}

void Engine::SetAudioOutput(std::unique_ptr<AudioOutput> output) {
    m_audio = output ? std::move(output) : std::make_unique<RecordingAudioOutput>();
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    m_objects.push_back(std::move(object));
    if (parent) raw->SetParent(parent);
    return raw;
}

void Engine::Destroy(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    DestroyTree(*object, false);
}

void Engine::Destroy(std::span<GameObject* const> objects) {
    // A pipeline over the objects still to go: each step asks for what the
    // step after it reads (the object, its lists, its components and
    // children, their lists, their components and children), so by the time
    // an object's tree is destroyed its top two levels are on their way.
    auto ahead = [&](size_t i, size_t by) -> const GameObject* { return i + by < objects.size() ? objects[i + by] : nullptr; };
    auto eachChild = [](const GameObject* o, auto&& ask) {
        if (o)
            for (const auto& child : o->children())
                if (const GameObject* c = child.unchecked()) ask(*c);
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        if (const GameObject* o = ahead(i, 12)) o->PrefetchBlock();
        if (const GameObject* o = ahead(i, 8)) o->PrefetchLists();
        if (const GameObject* o = ahead(i, 6)) {
            o->PrefetchComponents();
            o->PrefetchChildren();
        }
        eachChild(ahead(i, 4), [](const GameObject& c) { c.PrefetchLists(); });
        eachChild(ahead(i, 2), [](const GameObject& c) {
            c.PrefetchComponents();
            c.PrefetchChildren();
        });
        Destroy(objects[i]);
    }
}

void Engine::DestroyTree(GameObject& object, bool withParent) {
    // Each step asks for what a later one reads, so the cache misses of a
    // big tree overlap instead of queueing: the children's blocks while this
    // object's components go, and for the children in turn, the lists of the
    // one two places on and the components of the next.
    object.PrefetchChildren();
    for (auto& component : object.m_components) DestroyComponentNow(*component);
    auto& children = object.m_children;
    auto prefetch = [&](size_t i, void (GameObject::*what)() const) {
        if (i < children.size())
            if (const GameObject* child = children[i].unchecked()) (child->*what)();
    };
    prefetch(0, &GameObject::PrefetchLists);
    prefetch(1, &GameObject::PrefetchLists);
    prefetch(0, &GameObject::PrefetchComponents);
    // By index: an OnDestroy may still add children, and they go too. A
    // child in the list is alive or was destroyed this frame (its memory
    // stays until the frame ends), so its own flag answers.
    for (size_t i = 0; i < children.size(); ++i) {
        prefetch(i + 2, &GameObject::PrefetchLists);
        prefetch(i + 1, &GameObject::PrefetchComponents);
        if (GameObject* child = children[i].unchecked(); child && child->IsAlive()) DestroyTree(*child, true);
    }
    // The parent's handle to this object reads empty from now on; the
    // parent's list and the object list drop their dead entries once, at
    // the end of the frame, so destroying many siblings stays linear.
    if (GameObject* parent = object.parent(); parent && !withParent)
        m_parentsWithDeadChildren.emplace_back(parent);
    object.MarkDestroyed();
    ++m_deadObjectsInList;
}

void Engine::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    DestroyComponentNow(*component);
    auto& list = component->gameObject().m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
    if (it != list.end()) {
        m_deadComponents.push_back(std::move(*it));
        list.erase(it);
    }
}

void Engine::DestroyComponentNow(Component& component) {
    if (component.m_destroyed) return;
    if (component.m_enabledCallbackRan) {
        component.m_enabledCallbackRan = false;
        if (component.m_hooks & kHookOnDisable) component.OnDisable();
    }
    if (component.m_awoken && (component.m_hooks & kHookOnDestroy)) component.OnDestroy();
    component.MarkDestroyed();
    m_componentsDied = true;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parent()) object = object->parent();
    object->m_keepAcrossScenes = true;
}

GameObject* Engine::Find(const std::string& name) const {
    for (const auto& object : m_objects)
        if (object->IsAlive() && object->name == name && object->activeInHierarchy()) return object.get();
    return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void Engine::OnComponentAttached(Component* component) {
    m_components.push_back(component);
    const uint8_t hooks = component->m_hooks;
    if (hooks & kHookUpdate) m_updating.push_back(component);
    if (hooks & kHookFixedUpdate) m_fixedUpdating.push_back(component);
    if (hooks & kHookOnGUI) m_drawingGui.push_back(component);
    if (hooks & kHooksAfterStart) m_unstarted.push_back(component);
    if (hooks & (kHookOnDisable | kHookOnDestroy)) m_farewells.push_back(component);
    if (m_batchDepth > 0) {
        m_pendingAwake.push_back(component);
    } else if (component->gameObject().activeInHierarchy()) {
        Awaken(*component);
    }
}

void Engine::EndBatch() {
    if (m_batchDepth == 0 || --m_batchDepth > 0) return;
    auto pending = std::move(m_pendingAwake);
    m_pendingAwake.clear();
    for (Component* component : pending)
        if (component->IsAlive() && component->gameObject().activeInHierarchy()) Awaken(*component);
}

void Engine::Awaken(Component& component) {
    if (component.m_awoken || !component.IsAlive()) return;
    component.m_awoken = true;
    component.Awake();
    RefreshEnabledState(component);
}

void Engine::RefreshEnabledState(Component& component) {
    const bool shouldRun = component.IsAlive() && component.m_awoken && component.isActiveAndEnabled();
    if (shouldRun && !component.m_enabledCallbackRan) {
        component.m_enabledCallbackRan = true;
        component.OnEnable();
    } else if (!shouldRun && component.m_enabledCallbackRan) {
        component.m_enabledCallbackRan = false;
        component.OnDisable();
    }
}

void Engine::OnActivationChanged(GameObject& object) {
    // The list is kept from call to call (one per nesting depth: an OnEnable
    // or OnDisable may switch other objects), so switching pieces on and off
    // during play takes no memory.
    if (m_activationDepth == m_activationLists.size()) m_activationLists.emplace_back();
    std::vector<Component*>& affected = m_activationLists[m_activationDepth];
    affected.clear();
    object.GetComponentsInChildren<Component>(affected);
    ++m_activationDepth;
    struct LeaveDepth {
        size_t& depth;
        ~LeaveDepth() { --depth; }
    } leave{m_activationDepth};
    const bool batching = m_batchDepth > 0;
    for (Component* component : affected) {
        if (!component->IsAlive()) continue;
        const bool active = component->gameObject().activeInHierarchy();
        if (active && !component->m_awoken) {
            if (batching) m_pendingAwake.push_back(component);
            else Awaken(*component);
            continue;
        }
        RefreshEnabledState(*component);
        if (!active) StopRoutines(*component);
    }
}

void Engine::OnEnabledChanged(Component& component) {
    if (component.m_awoken) RefreshEnabledState(component);
}

// ---------------------------------------------------------------- templates and scenes

void Engine::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    m_templates[path] = std::move(builder);
}

GameObject* Engine::Instantiate(const std::string& path, GameObject* parent) {
    auto it = m_templates.find(path);
    if (it == m_templates.end()) return nullptr;
    BeginBatch();
    GameObject* root = it->second(*this);
    if (root && parent) root->SetParent(parent);
    EndBatch();
    return root;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { m_scenes[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) { m_pendingScene = name; }

bool Engine::LoadSceneNow(const std::string& name) {
    auto it = m_scenes.find(name);
    if (it == m_scenes.end()) {
        m_log.Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    std::vector<GameObject*> roots;
    for (auto& object : m_objects)
        if (object->IsAlive() && !object->parent() && !object->m_keepAcrossScenes) roots.push_back(object.get());
    for (GameObject* root : roots) Destroy(root);
    m_activeScene = name;
    auto builder = it->second;  // the builder may register scenes itself
    BeginBatch();
    builder(*this);
    EndBatch();
    return true;
}

void Engine::ApplyPendingSceneLoad() {
    if (m_pendingScene.empty()) return;
    std::string name = std::move(m_pendingScene);
    m_pendingScene.clear();
    LoadSceneNow(name);
}

// ---------------------------------------------------------------- frame

void Engine::Tick(double realDeltaSeconds) {
    if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;  // also rejects NaN
    m_input.NewFrame();
    m_time.unscaledDeltaTime = realDeltaSeconds;
    m_time.realtimeSinceStartup += realDeltaSeconds;
    m_time.frameDeltaTime = std::min(realDeltaSeconds, m_time.maximumDeltaTime) * m_time.timeScale;
    m_time.time += m_time.frameDeltaTime;
    ++m_time.frameCount;

    RunPendingStarts();
    RunFixedSteps();
    ForEachActiveComponent(m_updating, [](Component& c) { c.Update(); });
    ResumeRoutines();
    RunGuiPass();
    m_audio->Update(m_time.realtimeSinceStartup);
    ApplyPendingSceneLoad();
    ReleaseDestroyed();
}

template <class F>
void Engine::ForEachActiveComponent(const std::vector<Component*>& list, F&& call) {
    const size_t count = list.size();  // components added meanwhile wait a frame
    for (size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (component->IsAlive() && component->m_started && component->isActiveAndEnabled()) call(*component);
    }
}

void Engine::RunPendingStarts() {
    // By index: a Start may add components, and they start in this pass too.
    for (size_t i = 0; i < m_unstarted.size(); ++i) {
        Component* component = m_unstarted[i];
        if (component->IsAlive() && component->m_awoken && !component->m_started && component->isActiveAndEnabled()) {
            component->m_started = true;
            component->Start();
        }
    }
    std::erase_if(m_unstarted, [](Component* c) { return !c->IsAlive() || c->m_started; });
}

void Engine::RunFixedSteps() {
    const long due = static_cast<long>(std::floor(m_time.time / Time::kFixedDeltaTime + 1e-6));
    while (m_time.fixedStepCount < due) {
        ++m_time.fixedStepCount;
        m_time.fixedTime = m_time.fixedStepCount * Time::kFixedDeltaTime;
        m_time.inFixedStep = true;
        ForEachActiveComponent(m_fixedUpdating, [](Component& c) { c.FixedUpdate(); });
        m_time.inFixedStep = false;
    }
}

void Engine::RunGuiPass() {
    m_gui->BeginFrame(m_input, m_screen.width, m_screen.height, m_time.unscaledDeltaTime);
    // Each component starts from the default tint, skin and enabled state.
    ForEachActiveComponent(m_drawingGui, [this](Component& c) {
        m_gui->ResetComponentState();
        c.OnGUI();
    });
    m_ui->Draw();
    m_gui->EndFrame();
}

namespace {
// Whether a scene member still lives reads its first cache line; the line
// of the member a few places ahead is asked for first, so a pass over tens
// of thousands of them is not one cache miss after another.
constexpr size_t kLookAhead = 16;

template <class T>
void PrefetchAhead(const std::vector<T>& list, size_t i) {
    if (i + kLookAhead < list.size()) __builtin_prefetch(&*list[i + kLookAhead]);
}

void DropDeadComponents(std::vector<Component*>& list) {
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        PrefetchAhead(list, i);
        if (list[i]->IsAlive()) list[kept++] = list[i];
    }
    list.resize(kept);
}
}  // namespace

void Engine::ReleaseDestroyed() {
    std::erase_if(m_routines, [](RunningRoutine& r) {
        if (!r.ownerToken.expired() && !r.handle.done()) return false;
        r.handle.destroy();
        return true;
    });
    if (m_componentsDied) {
        for (auto* list : {&m_components, &m_updating, &m_fixedUpdating, &m_drawingGui, &m_unstarted, &m_farewells,
                           &m_pendingAwake})
            DropDeadComponents(*list);
        m_componentsDied = false;
    }
    for (const Ref<GameObject>& parent : m_parentsWithDeadChildren)
        if (parent) std::erase_if(parent->m_children, [](const ChildLink& c) { return !c; });
    m_parentsWithDeadChildren.clear();
    if (m_deadObjectsInList > 0) {
        // One pass keeps the creation order of the living; the dead list is
        // sized first, so no large block is taken while thousands are released.
        m_deadObjects.reserve(m_deadObjects.size() + m_deadObjectsInList);
        size_t kept = 0;
        for (size_t i = 0; i < m_objects.size(); ++i) {
            PrefetchAhead(m_objects, i);
            if (!m_objects[i]->IsAlive()) m_deadObjects.push_back(std::move(m_objects[i]));
            else if (kept++ != i) m_objects[kept - 1] = std::move(m_objects[i]);
        }
        m_objects.resize(kept);
        m_deadObjectsInList = 0;
    }
    m_deadComponents.clear();
    FreeNewestFirst(m_deadObjects);
    m_deadObjects.clear();
}

// ---------------------------------------------------------------- routines

void Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    if (!owner.IsAlive()) {
        handle.destroy();
        return;
    }
    handle.promise().engine = this;
    m_routines.push_back({&owner, owner.Token(), handle});
    handle.resume();  // runs to its first wait
    if (handle.promise().error) {
        m_log.Error("A routine of '" + owner.gameObject().name + "' stopped with an exception");
        handle.promise().error = nullptr;
    }
}

void Engine::StartChild(Routine::Handle parent, Routine child) {
    Routine::Handle childHandle = child.Release();
    auto it = std::find_if(m_routines.begin(), m_routines.end(), [&](const auto& r) { return r.handle == parent; });
    if (it == m_routines.end() || it->ownerToken.expired()) {
        childHandle.destroy();
        return;
    }
    Component* owner = const_cast<Component*>(it->owner);
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0, -1, {}, childHandle.promise().done};
    // Re-wrap so StartRoutine takes ownership the usual way.
    StartRoutine(*owner, Routine(childHandle));
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& routine : m_routines)
        if (routine.owner == &owner) routine.ownerToken.reset();
}

bool Engine::IsWaitOver(const RoutineWait& wait) const {
    if (m_time.frameCount <= wait.frame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::None: return true;
        case RoutineWait::Kind::Frame: return true;
        case RoutineWait::Kind::GameTime: return m_time.time >= wait.until;
        case RoutineWait::Kind::RealTime: return m_time.realtimeSinceStartup >= wait.until;
        case RoutineWait::Kind::Condition: return !wait.condition || wait.condition();
        case RoutineWait::Kind::Child: return !wait.childDone || *wait.childDone;
    }
    return true;
}

void Engine::ResumeRoutines() {
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        RunningRoutine routine = m_routines[i];  // by value: resuming may grow the list
        if (routine.ownerToken.expired() || routine.handle.done()) continue;
        auto& promise = routine.handle.promise();
        if (!IsWaitOver(promise.wait)) continue;
        promise.wait = {};
        routine.handle.resume();
        if (promise.error) {
            m_log.Error("A routine stopped with an exception");
            promise.error = nullptr;
        }
    }
    std::erase_if(m_routines, [](RunningRoutine& r) {
        if (!r.ownerToken.expired() && !r.handle.done()) return false;
        r.handle.destroy();
        return true;
    });
}

// Awaitables ------------------------------------------------------------

namespace {
RoutineWait WaitFrom(Routine::Handle h, RoutineWait::Kind kind) {
    RoutineWait wait;
    wait.kind = kind;
    wait.frame = h.promise().engine ? h.promise().engine->time().frameCount : 0;
    return wait;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineWait wait = WaitFrom(h, RoutineWait::Kind::GameTime);
    wait.until = (h.promise().engine ? h.promise().engine->time().time : 0) + seconds;
    h.promise().wait = std::move(wait);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineWait wait = WaitFrom(h, RoutineWait::Kind::RealTime);
    wait.until = (h.promise().engine ? h.promise().engine->time().realtimeSinceStartup : 0) + seconds;
    h.promise().wait = std::move(wait);
}

void NextFrame::await_suspend(Routine::Handle h) const { h.promise().wait = WaitFrom(h, RoutineWait::Kind::Frame); }

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineWait wait = WaitFrom(h, RoutineWait::Kind::Condition);
    wait.condition = condition;
    h.promise().wait = std::move(wait);
}

void StartChildRoutine(Routine::Handle parent, Routine child) {
    if (Engine* engine = parent.promise().engine) engine->StartChild(parent, std::move(child));
}

}  // namespace platform
