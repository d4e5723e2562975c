#pragma once
// Engine: the engine layer's hub. It owns the scene's objects, drives the
// component lifecycle, time, fixed steps and routines, keeps the template
// and scene registries, and holds input, log, preferences, audio, GUI and
// application state. A back-end (headless or desktop) feeds it input and
// calls Tick() once per frame; Tick never blocks.
//
// One frame, in order: input → pending Starts → fixed steps (0.02 s of game
// time each, with catch-up) → Update → routines → GUI pass → scene change →
// release of destroyed objects.
//
// platform/ is the engine layer: it sees no game folder and no back-end.
// May include: nothing outside this folder (the standard library and Dear
// ImGui, which only its GUI and toolkit sources use).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Time.h"

namespace platform {

class GuiContext;
class UiRoot;

class Engine {
public:
    // Builds a template: creates its objects and returns the root.
    using TemplateBuilder = std::function<GameObject*(Engine&)>;
    using SceneBuilder = std::function<void(Engine&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running program (the last one created that still lives).
    static Engine* Current();

    // --- objects ---
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    // Destroys each object of the list, as Destroy does one by one, with the
    // memory of the next ones asked for while one goes (a stage change
    // removes thousands).
    void Destroy(std::span<GameObject* const> objects);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Find(const std::string& name) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    // Objects alive now.
    size_t objectCount() const { return m_objects.size() - m_deadObjectsInList; }
    // Every object in creation order, with those destroyed this frame until
    // it ends (check IsAlive).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }
    // Every component in creation order, with those destroyed this frame
    // until it ends (check IsAlive): one pass over the scene without the
    // copies FindObjectsOfType makes.
    const std::vector<Component*>& components() const { return m_components; }

    // --- templates ("resources") ---
    void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    bool HasTemplate(const std::string& path) const { return m_templates.count(path) != 0; }
    // A fresh copy of the template, or nullptr when the path is unknown.
    GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

    // Awake of everything created inside a batch waits until the batch ends,
    // so builders can wire references first. Batches nest.
    void BeginBatch() { ++m_batchDepth; }
    void EndBatch();

    // --- scenes ---
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return m_scenes.count(name) != 0; }
    // Loads at the end of the current frame: destroys every object not kept
    // across scenes, then builds the new scene.
    void LoadScene(const std::string& name);
    // Loads at once (start-up and tests); false when the name is unknown.
    bool LoadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return m_activeScene; }

    // --- frame ---
    void Tick(double realDeltaSeconds);

    // --- services ---
    Time& time() { return m_time; }
    Input& input() { return m_input; }
    Log& log() { return m_log; }
    Preferences& prefs() { return m_prefs; }
    Application& application() { return m_application; }
    Screen& screen() { return m_screen; }
    GuiContext& gui() { return *m_gui; }
    UiRoot& ui() { return *m_ui; }
    AudioOutput& audio() { return *m_audio; }
    void SetAudioOutput(std::unique_ptr<AudioOutput> output);

    // Component bookkeeping (used by Component and GameObject).
    void OnComponentAttached(Component* component);
    void OnActivationChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void StartRoutine(Component& owner, Routine routine);
    void StartChild(Routine::Handle parent, Routine child);
    void StopRoutines(const Component& owner);
    size_t routineCount() const { return m_routines.size(); }

private:
    struct RunningRoutine {
        const Component* owner;
        LifeWatch ownerToken;
        Routine::Handle handle;
    };

    void Awaken(Component& component);
    void RefreshEnabledState(Component& component);
    void RunPendingStarts();
    void RunFixedSteps();
    template <class F>
    void ForEachActiveComponent(const std::vector<Component*>& list, F&& call);
    void ResumeRoutines();
    bool IsWaitOver(const RoutineWait& wait) const;
    void ResumeOnce(RunningRoutine& routine);
    void RunGuiPass();
    void ApplyPendingSceneLoad();
    void ReleaseDestroyed();
    static void FreeNewestFirst(std::vector<std::unique_ptr<GameObject>>& objects);
    void DestroyComponentNow(Component& component);
    // `withParent`: the parent goes in the same call, so its list is left alone.
    void DestroyTree(GameObject& object, bool withParent);

    Time m_time;
    Input m_input;
    Log m_log;
    Preferences m_prefs;
    Application m_application;
    Screen m_screen;
    std::unique_ptr<GuiContext> m_gui;
    std::unique_ptr<UiRoot> m_ui;
    std::unique_ptr<AudioOutput> m_audio;

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_components;  // creation order; compacted each frame
    // The components whose kind overrides the hook, in creation order: the
    // frame calls nobody else.
    std::vector<Component*> m_updating;
    std::vector<Component*> m_fixedUpdating;
    std::vector<Component*> m_drawingGui;
    std::vector<Component*> m_unstarted;  // with a hook that waits for Start, not started yet
    std::vector<Component*> m_farewells;  // whose kind has OnDisable or OnDestroy
    bool m_componentsDied = false;        // since the lists were last compacted
    std::vector<Component*> m_pendingAwake;
    std::vector<std::unique_ptr<GameObject>> m_deadObjects;
    size_t m_deadObjectsInList = 0;  // destroyed this frame, still in m_objects
    std::vector<Ref<GameObject>> m_parentsWithDeadChildren;
    std::vector<std::unique_ptr<Component>> m_deadComponents;
    std::vector<RunningRoutine> m_routines;
    // OnActivationChanged's lists of the components it visits, by nesting depth.
    std::deque<std::vector<Component*>> m_activationLists;
    size_t m_activationDepth = 0;
    int m_batchDepth = 0;
    bool m_resumingRoutines = false;

    std::map<std::string, TemplateBuilder> m_templates;
    std::map<std::string, SceneBuilder> m_scenes;
    std::string m_activeScene;
    std::string m_pendingScene;
    Engine* m_previousCurrent = nullptr;

    friend class GameObject;
};

template <class T>
T* Engine::FindObjectOfType() const {
    for (Component* c : m_components)
        if (c->IsAlive() && c->gameObject().activeInHierarchy())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
    std::vector<T*> found;
    for (Component* c : m_components)
        if (c->IsAlive() && c->gameObject().activeInHierarchy())
            if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    return found;
}

}  // namespace platform
