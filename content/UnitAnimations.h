#pragma once
// Procedural animations of the unit templates. Each reads the parameters of
// a platform::Animator (triggers it consumes, bools it watches) and moves,
// turns, scales or shows the pieces it was given. Game code only sets the
// parameters; how a unit moves is decided here.
//
// Units are moved by the game (swap slide, placement), so an animation
// never touches the unit's root transform: it works on a "Visual" child or
// on the pieces themselves.
//
// To add one: a component here with its pieces as public fields, filled by
// the template builder before the template's Awake runs.
#include <array>
#include <functional>
#include <vector>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Renderers.h"

namespace content {

// Select hover with a gentle bob ("Select" / "Unselect"), and the swap hop:
// an arc over or under the partner that follows the slide's progress
// (swap_arc::Offset; "SwapOver" says which), a stretch in the air while the
// unit slides ("Swap") and a squash on landing ("SwapCancel"). Drives
// `visual`, the child holding the unit's looks. One of the jobs of the
// block's UnitFeedback, which passes it the unit's root component.
class UnitMotion {
public:
    static constexpr float kHoverHeight = 0.16f;
    static constexpr float kHopSeconds = 0.3f;  // the length of the swap slide
    static constexpr float kLandSeconds = 0.32f;

    platform::Ref<platform::Animator> animator;  // the unit's own, when left empty
    platform::Ref<platform::GameObject> visual;

    void Awake(const platform::Component& unit);
    void Update(const platform::Component& unit);

    bool isHovering() const { return m_selected; }
    bool passesOver() const { return m_over; }

private:
    bool m_selected = false;
    bool m_over = false;      // this hop goes over the partner
    float m_hover = 0;        // 0 resting .. 1 fully lifted
    float m_hop = -1;         // seconds into the swap hop; < 0 none
    float m_land = -1;        // seconds into the landing squash; < 0 none
    float m_phase = 0;
};

// The colour changer's flip ("Activate"): the coloured block hops and turns
// once over about the x axis.
class ColorFlip : public platform::Component {
public:
    static constexpr float kSeconds = 0.45f;

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::GameObject> flipper;  // pivot at the block's centre
    float restHeight = 0;                         // the pivot's resting height

    void Awake() override;
    void Update() override;

private:
    float m_elapsed = -1;
};

// The sprout's growth: reads "Grow1".."Grow4" and "GrowV2".."GrowV4" and
// eases the vine to 2d - 1 cells along its axis, leaves popping out cell by
// cell. The leaves wear the vine's material, so they follow its colour.
class SproutGrowth : public platform::Component {
public:
    static constexpr int kMaxStage = 4;

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::GameObject> axis;  // turned 90 degrees for vertical growth
    platform::Ref<platform::GameObject> vine;  // stretched along the axis' local x
    platform::Vector3 vineThickness{1, 0.16f, 0.16f};
    // Leaves at cell offsets along the axis (negative and positive).
    struct Leaf {
        platform::Ref<platform::GameObject> object;
        float offset = 0;
        platform::Vector3 scale{1, 1, 1};
    };
    std::vector<Leaf> leaves;

    void Awake() override;
    void Update() override;

    // The stage and axis the parameters ask for (stage 0 when none is set).
    int targetStage() const;
    bool targetVertical() const;
    float shownLength() const { return m_length; }  // cells the vine spans now

private:
    void Apply();
    float m_length = -1;  // < 0: not shown yet, snap on the first frame
    bool m_vertical = false;
    std::vector<platform::MeshRenderer*> m_renderers;  // scratch, kept between frames
};

// A flower's bloom (bool "On"): the head rises from the pot with a small
// overshoot and sways; when "On" goes false it droops and shrinks, and the
// bloom is hidden once the wilt has played.
class FlowerBloom : public platform::Component {
public:
    static constexpr float kBloomSeconds = 0.55f;
    static constexpr float kWiltSeconds = 0.4f;

    static constexpr const char* kBloomName = "Bloom";

    platform::Ref<platform::Animator> animator;  // the flower's own, when left empty
    // The child that grows and shrinks, hidden while wilted; empty until the
    // first bloom (a target shows one of its ten flowers, and most never bloom).
    platform::Ref<platform::GameObject> bloom;
    platform::Ref<platform::GameObject> head;    // sways and droops
    // Makes the bloom's pieces inside the still hidden bloom and returns the
    // head; run once, just before the bloom first shows (when `head` is empty).
    std::function<platform::GameObject*(platform::GameObject& bloom)> growPieces;
    float swayPhase = 0;

    void Awake() override;
    void Update() override;

    // The bloom, made now (hidden, and without its pieces) if it was not yet.
    platform::GameObject& Bloom();

    float openness() const { return m_open; }

private:
    float m_open = 0;  // 0 wilted .. 1 in full bloom
    float m_time = 0;
};

// The target's happy hop when it becomes satisfied ("Activate", repeated
// while it stays satisfied) and a small sag when it stops ("Deactivate").
class SatisfiedBounce : public platform::Component {
public:
    static constexpr float kSeconds = 0.5f;

    platform::Ref<platform::Animator> animator;  // the object's own, when left empty

    void Awake() override;
    void Update() override;

    bool isSatisfied() const { return m_satisfied; }

private:
    bool m_satisfied = false;
    float m_elapsed = -1;
    float m_sign = 1;  // +1 hop, -1 sag
};

// Scales its object in with a small overshoot whenever it is shown.
class PopIn : public platform::Component {
public:
    static constexpr float kSeconds = 0.35f;
    platform::Vector3 fullScale{1, 1, 1};

    void OnEnable() override;
    void Update() override;

private:
    float m_elapsed = 0;
};

// Keeps a piece on top of whichever of two bodies is shown (short or tall),
// by moving it (stack) or stretching it to the body's height (fit). The
// tall body says which: the short one shows whenever it does not (and is
// made only when first shown).
class StackOnActiveBody : public platform::Component {
public:
    enum class Mode { Stack, Fit };

    platform::Ref<platform::GameObject> longBody;
    float shortHeight = 0;
    float longHeight = 0;
    Mode mode = Mode::Stack;
    float fitWidth = 1;  // Fit: the piece's x and z scale

    void Start() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
};

// Shows a change of its parent's turn as a short eased swing: the parent
// jumps to the new rotation, this child follows over kSeconds.
class SmoothTurn : public platform::Component {
public:
    static constexpr float kSeconds = 0.15f;

    void Start() override;
    void Update() override;

private:
    platform::Quaternion m_shown;   // rotation shown, relative to the grandparent
    platform::Quaternion m_from;
    platform::Quaternion m_target;
    float m_elapsed = -1;
    bool m_started = false;
};

// Dresses one ray line: the texture repeats once per `period` world units
// along the line whatever its length, a thin near-white core follows the
// line (so a ray still reads over tiles of its own colour), and the end
// spark sits where the line ends and sparkles while the line is drawn.
class RayLineLook : public platform::Component {
public:
    platform::Ref<platform::LineRenderer> line;
    platform::Ref<platform::LineRenderer> core;  // optional
    platform::Ref<platform::ParticleEffect> endSpark;
    float period = 0.5f;
    float coreWhiteness = 0.75f;  // 0: the ray's colour, 1: white

    void LateApply();
    void Update() override { LateApply(); }
};

// Breathes the alpha of its object's own material (the held-block ghost).
class AlphaPulse : public platform::Component {
public:
    float low = 0.35f, high = 0.85f, cyclesPerSecond = 1.4f;

    void Update() override;

private:
    float m_time = 0;
};

// Shared easing curves, 0..1 in and out.
float EaseOutBack(float t);
float EaseOutCubic(float t);

}  // namespace content
