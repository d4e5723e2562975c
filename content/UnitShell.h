#pragma once
// The part every unit template shares: the root with the unit's class, its
// animator, swap slide and unit animator, the pick collider (on the
// editor's layer and play's), the "Visual" child the select and swap
// animations move, and the markers of the unit model (anchored base on
// fixed blocks, contact shadow under movable ones, the ghost frame while a
// block is held), and the play feedback (one UnitFeedback): the "Feedback"
// pivot above "Visual" that the hover and refusal move, their floor frames,
// the turn ring and the turn swing (the markers, the frames and the ring are
// made the first time they show).
#include "content/UnitAnimations.h"
#include "content/UnitMaterials.h"
#include "content/UnitFeedback.h"
#include "content/UnitParts.h"
#include "content/UnitTurnMarks.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "units/TovPosAni.h"
#include "units/TovUnit.h"
#include "units/TovUnitAnimator.h"

namespace content {

inline constexpr const char* kSelectableLayer = "SelectableObject";
inline constexpr const char* kInGameSelectionLayer = "InGameSelection";

template <class T>
struct UnitShell {
    T* unit = nullptr;
    platform::GameObject* root = nullptr;
    platform::GameObject* visual = nullptr;  // everything the unit looks like
};

struct ShellOptions {
    float height = kTallHeight;  // of the pick collider
    bool anchoredBase = true;    // a CantMoveBoxInGame marker
};

void AddPickCollider(platform::GameObject& root, float height);
platform::GameObject* BuildContactShadow(platform::GameObject& root, TovUnit& unit);
platform::GameObject* BuildAnchoredBase(platform::Engine& engine, platform::GameObject* root);
platform::GameObject* BuildGhostFrame(platform::GameObject& root, TovUnit& unit);

template <class T>
UnitShell<T> BuildUnitShell(platform::Engine& engine, const char* name, ShellOptions options = {}) {
    UnitShell<T> shell;
    shell.root = engine.CreateObject(name);
    shell.root->template AddComponent<platform::Animator>();
    shell.root->template AddComponent<TovPosAni>();
    shell.root->template AddComponent<TovUnitAnimator>();
    shell.unit = shell.root->template AddComponent<T>();
    AddPickCollider(*shell.root, options.height);
    platform::GameObject* feedback = AddPivot(engine, "Feedback", shell.root);
    shell.visual = AddPivot(engine, "Visual", feedback);
    AddUnitFeedback(shell.root, feedback, shell.visual);

    shell.unit->BlackBase.MakeWhenNeeded(shell.root, BuildContactShadow);
    shell.unit->GhostForMove.MakeWhenNeeded(shell.root, BuildGhostFrame);
    if (options.anchoredBase) shell.unit->CantMoveBoxInGame = BuildAnchoredBase(engine, shell.root);
    return shell;
}

}  // namespace content
