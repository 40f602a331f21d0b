/*
 * Feeds raw device events into Input and checks what a game frame reads after the engine steps.
 * Events gather between steps and become state in the next one: presses, releases, wheel and text
 * show for a single frame, while held keys and the pointer position persist. The later tests cover
 * events that share a frame, which are merged or held back depending on their kind, and the easing
 * of key axes.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  // Declared before in, which is initialised from it; members are built in declaration order.
  TestEngine t;
  Input& in = t->system<Input>();
};

TEST_F(InputTest, KeyIsDownForOneFrameThenHeldThenUp) {
  in.feedKey(Key::E, true);
  t.step();
  EXPECT_TRUE(in.keyDown(Key::E));
  EXPECT_TRUE(in.key(Key::E));
  EXPECT_TRUE(in.anyKeyDown());
  t.step();
  EXPECT_FALSE(in.keyDown(Key::E));
  EXPECT_TRUE(in.key(Key::E));
  EXPECT_TRUE(in.anyKey());
  in.feedKey(Key::E, false);
  t.step();
  EXPECT_TRUE(in.keyUp(Key::E));
  EXPECT_FALSE(in.key(Key::E));
  t.step();
  EXPECT_FALSE(in.keyUp(Key::E));
  EXPECT_FALSE(in.anyKey());
}

// Three events fed before one step come out over three frames: down, up, down. Merging them would
// lose the tap, since the key would simply look pressed.
TEST_F(InputTest, ReleaseInThePressFrameIsHeldBackOneFrame) {
  in.feedKey(Key::Space, true);
  in.feedKey(Key::Space, false);
  in.feedKey(Key::Space, true);  // waits behind the held-back release
  t.step();
  EXPECT_TRUE(in.keyDown(Key::Space));
  EXPECT_TRUE(in.buttonDown("Jump"));
  t.step();
  EXPECT_TRUE(in.keyUp(Key::Space));
  EXPECT_FALSE(in.key(Key::Space));
  t.step();
  EXPECT_TRUE(in.keyDown(Key::Space));
}

TEST_F(InputTest, NamedButtonsCoverKeysAndMouseButtons) {
  in.feedMouseButton(MouseButton::Left, true);
  in.feedKey(Key::A, true);
  t.step();
  EXPECT_TRUE(in.buttonDown("Fire1"));
  EXPECT_TRUE(in.mouseButtonDown(MouseButton::Left));
  EXPECT_TRUE(in.button("Horizontal"));
  EXPECT_FALSE(in.button("Fire2"));
  // The raw axis jumps straight to the pressed side, and A is the negative one.
  EXPECT_EQ(in.axisRaw("Horizontal"), -1.0f);
  EXPECT_TRUE(in.mousePresent());
}

TEST_F(InputTest, UnknownAxisReadsZeroAndLogsOnce) {
  EXPECT_EQ(in.axis("Strafe"), 0.0f);
  // Asks for the same unknown name a second time, through button, and must not add a second log
  // line.
  EXPECT_FALSE(in.button("Strafe"));
  int errors = 0;
  for (auto& line : t->log().lines())
    if (line.text == "Input: no axis or button named \"Strafe\"") ++errors;
  EXPECT_EQ(errors, 1);
}

// Key axes move 3 units per second towards the pressed side and back to rest.
TEST_F(InputTest, HorizontalAxisEasesInOutAndSnapsOnReversal) {
  const float dt = 0.05f;  // 3 * 0.05 = 0.15 per frame
  in.feedKey(Key::D, true);
  // Two steps of 0.15 give 0.3. Ten more would make 1.8, but the axis stops at 1.
  t.step(2, dt);
  EXPECT_NEAR(in.axis("Horizontal"), 0.3f, 1e-5f);
  t.step(10, dt);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
  in.feedKey(Key::D, false);
  // Falls at the same rate after the release: 1 - 2 * 0.15 = 0.7.
  t.step(2, dt);
  EXPECT_NEAR(in.axis("Horizontal"), 0.7f, 1e-5f);
  in.feedKey(Key::A, true);
  t.step(1, dt);
  EXPECT_NEAR(in.axis("Horizontal"), -0.15f, 1e-5f);  // snapped to 0, then one step left
  EXPECT_EQ(in.axisRaw("Horizontal"), -1.0f);
  in.feedKey(Key::A, false);
  // One step back from -0.15 lands on rest.
  t.step(1, dt);
  EXPECT_NEAR(in.axis("Horizontal"), 0.0f, 1e-5f);
}

TEST_F(InputTest, MouseAxesFollowThisFramesMovement) {
  in.feedMouseMotion({100, 100}, {20, -10});
  // Movements in one frame add up to (50, -20), which read as 5 and -2 on the axes, a tenth per
  // pixel. The position is simply the latest one.
  in.feedMouseMotion({130, 90}, {30, -10});
  t.step();
  EXPECT_EQ(in.mousePosition(), (Vec2{130, 90}));
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -2.0f);
  // A step without motion clears the axes but keeps the pointer where it was.
  t.step();
  EXPECT_EQ(in.axis("Mouse X"), 0.0f);
  EXPECT_EQ(in.mousePosition(), (Vec2{130, 90}));
}

TEST_F(InputTest, WheelAndTextLastOneFrame) {
  in.feedWheel({0, 1});
  in.feedWheel({0, 1});
  // Texts fed in one frame are joined in order, as the two wheel notches are summed.
  in.feedText("12");
  in.feedText("3");
  t.step();
  EXPECT_EQ(in.mouseWheel().y, 2.0f);
  EXPECT_EQ(in.text(), "123");
  t.step();
  EXPECT_EQ(in.mouseWheel().y, 0.0f);
  EXPECT_EQ(in.text(), "");
}

TEST_F(InputTest, TouchGoesThroughItsPhases) {
  in.feedTouch(3, TouchEvent::Down, {10, 10});
  t.step();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(in.touches()[0].fingerId, 3);
  t.step();
  EXPECT_EQ(in.findTouch(3)->phase, TouchPhase::Stationary);
  in.feedTouch(3, TouchEvent::Move, {15, 10});
  // Both moves merge into one, measured from the last frame's position: (25, 12) - (10, 10) = (15,
  // 2).
  in.feedTouch(3, TouchEvent::Move, {25, 12});
  t.step();
  EXPECT_EQ(in.findTouch(3)->phase, TouchPhase::Moved);
  EXPECT_EQ(in.findTouch(3)->delta, (Vec2{15, 2}));
  in.feedTouch(3, TouchEvent::Up, {25, 12});
  t.step();
  EXPECT_EQ(in.findTouch(3)->phase, TouchPhase::Ended);
  // An ended touch stays listed for one frame, so game code can see it, and is gone in the next.
  t.step();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputTest, QuickTapStillShowsBeganThenEnded) {
  in.feedTouch(0, TouchEvent::Down, {5, 5});
  in.feedTouch(0, TouchEvent::Up, {5, 5});
  // No step has run yet, but the queued finger 0 already counts as used, so a new finger cannot
  // collide with it.
  EXPECT_EQ(in.unusedFingerId(), 1);
  t.step();
  EXPECT_EQ(in.findTouch(0)->phase, TouchPhase::Began);
  t.step();
  EXPECT_EQ(in.findTouch(0)->phase, TouchPhase::Ended);
  t.step();
  EXPECT_EQ(in.findTouch(0), nullptr);
  EXPECT_EQ(in.unusedFingerId(), 0);
}

TEST_F(InputTest, CancelledTouchEndsTheFinger) {
  in.feedTouch(1, TouchEvent::Down, {5, 5});
  t.step();
  // A cancelled finger can still be found in this frame, with its own phase, but no longer counts
  // as active.
  in.feedTouch(1, TouchEvent::Cancel, {5, 5});
  t.step();
  EXPECT_EQ(in.findTouch(1)->phase, TouchPhase::Cancelled);
  EXPECT_FALSE(in.findTouch(1)->active());
}

}  // namespace
