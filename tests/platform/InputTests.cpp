// Input events as a slow frame gathers them: everything the back-end reports
// between two frames must still read as what the player did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Input.h"

namespace {

using platform::Input;
using platform::KeyCode;

struct Event {
    enum Kind { Press, Release, Frame } kind;
    KeyCode key = KeyCode::None;
};

Event Press(KeyCode k) { return {Event::Press, k}; }
Event Release(KeyCode k) { return {Event::Release, k}; }
Event Frame() { return {Event::Frame}; }

void Feed(Input& input, const std::vector<Event>& events) {
    for (const Event& e : events) {
        if (e.kind == Event::Press) input.PressKey(e.key);
        else if (e.kind == Event::Release) input.ReleaseKey(e.key);
        else input.NewFrame();
    }
}

struct ChordCase {
    std::string name;
    std::vector<Event> events;  // the last frame is the one looked at
    bool ctrlHeld, zDown;
};

class ChordInOneFrame : public ::testing::TestWithParam<ChordCase> {};

TEST_P(ChordInOneFrame, ReadsAsThePlayerPressedIt) {
    Input input;
    Feed(input, GetParam().events);
    EXPECT_EQ(input.GetKey(KeyCode::LeftControl), GetParam().ctrlHeld);
    EXPECT_EQ(input.GetKeyDown(KeyCode::Z), GetParam().zDown);
}

const KeyCode kCtrl = KeyCode::LeftControl, kZ = KeyCode::Z;

INSTANTIATE_TEST_SUITE_P(
    Input, ChordInOneFrame,
    ::testing::Values(
        // Ctrl went down a frame earlier; Z and Ctrl's release both arrive before the next frame.
        ChordCase{"CtrlLetGoInTheFrameOfZ", {Press(kCtrl), Frame(), Press(kZ), Release(kZ), Release(kCtrl), Frame()}, true, true},
        ChordCase{"WholeChordInOneFrame", {Press(kCtrl), Press(kZ), Release(kZ), Release(kCtrl), Frame()}, true, true},
        ChordCase{"CtrlStillDown", {Press(kCtrl), Frame(), Press(kZ), Frame()}, true, true},
        // Ctrl let go before Z went down: a plain Z.
        ChordCase{"CtrlLetGoBeforeZ", {Press(kCtrl), Frame(), Release(kCtrl), Press(kZ), Frame()}, false, true},
        // The frame after a chord: Ctrl let go then is no longer held.
        ChordCase{"FrameAfterTheChord", {Press(kCtrl), Frame(), Press(kZ), Release(kCtrl), Frame(), Release(kZ), Frame()}, false,
                  false},
        ChordCase{"CtrlLetGoAlone", {Press(kCtrl), Frame(), Release(kCtrl), Frame()}, false, false}),
    [](const auto& info) { return info.param.name; });

TEST(InputMouse, APressAndReleaseInOneFrameIsAClick) {
    Input input;
    input.PressMouseButton(0);
    input.ReleaseMouseButton(0);
    input.NewFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0)) << "held for the frame of its click";
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    input.NewFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
}

// A quick click and the move away after it, all before one slow frame: the
// click is seen where it was made, the move in the frame after.
TEST(InputMouse, AClickIsSeenWhereItWasMadeNotWhereThePointerWentOn) {
    Input input;
    input.MoveMouse(10, 20);
    input.PressMouseButton(0);
    input.ReleaseMouseButton(0);
    input.MoveMouse(300, 400);
    input.NewFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition().x, 10);
    EXPECT_EQ(input.mousePosition().y, 20);
    input.NewFrame();
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition().x, 300);
    EXPECT_EQ(input.mousePosition().y, 400);
    // A press right after, with no move between: where the pointer went.
    input.MoveMouse(50, 60);
    input.PressMouseButton(0);
    input.MoveMouse(70, 80);
    input.NewFrame();
    EXPECT_EQ(input.mousePosition().x, 50) << "the press, not the drag after it";
    input.PressMouseButton(1);
    input.NewFrame();
    EXPECT_EQ(input.mousePosition().x, 70) << "the drag goes on from the next frame";
}

}  // namespace
