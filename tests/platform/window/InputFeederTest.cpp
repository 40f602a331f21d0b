/*
 * Checks the layer that turns window events into changes of the input model, the screen size and
 * the engine's quit flag. Tests call the feeder as a window would, step a frame, and read the
 * result from the input model. Input queries see fed events after that step, whereas resizing and
 * closing are checked at once.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/window/InputFeeder.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

class InputFeederTest : public ::testing::Test {
 protected:
  // Members are initialised in this order, so the engine exists before the input model is fetched,
  // and the feeder is built from a reference already bound.
  testing_support::TestEngine t;
  Input& input = Input::current();
  InputFeeder feeder{input};
};

TEST_F(InputFeederTest, KeysKeepTheirNames) {
  struct Case {
    WindowKey from;
    std::optional<Key> to;
  };
  // The rows take both ends of the letters, digits and function keys, where a mapping by offset
  // would go wrong first. A key with no counterpart gives an empty result, not some default key.
  const Case cases[] = {{WindowKey::A, Key::A},           {WindowKey::Z, Key::Z},
                        {WindowKey::Digit0, Key::Digit0}, {WindowKey::Digit9, Key::Digit9},
                        {WindowKey::F1, Key::F1},         {WindowKey::F12, Key::F12},
                        {WindowKey::Space, Key::Space},   {WindowKey::LeftControl, Key::LeftControl},
                        {WindowKey::Right, Key::Right},   {WindowKey::Grave, std::nullopt},
                        {WindowKey::Unknown, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(InputFeeder::keyOf(c.from), c.to) << static_cast<int>(c.from);
}

TEST_F(InputFeederTest, KeysAndButtonsReachTheInputModel) {
  feeder.keyDown(WindowKey::W, false);
  feeder.mouseButton(WindowButton::Right, true, {5, 5});
  // The left button must stay up, so neither this press nor the right one may be taken for it.
  feeder.mouseButton(WindowButton::Back, true, {5, 5});
  t.step();
  EXPECT_TRUE(input.keyDown(Key::W));
  EXPECT_TRUE(input.mouseButtonDown(MouseButton::Right));
  EXPECT_FALSE(input.mouseButton(MouseButton::Left));
  feeder.keyDown(WindowKey::W, true);  // auto-repeat changes nothing
  feeder.keyUp(WindowKey::W);
  t.step();
  EXPECT_TRUE(input.keyUp(Key::W));
}

TEST_F(InputFeederTest, MouseMotionWheelAndText) {
  feeder.mouseMoved({100, 50}, {4, -2});
  feeder.mouseWheel({0, 1});
  feeder.textEntered("\xD1\x8F");
  t.step();
  EXPECT_EQ(input.mousePosition(), (Vec2{100, 50}));
  EXPECT_EQ(input.mouseDelta(), (Vec2{4, -2}));
  EXPECT_EQ(input.mouseWheel(), (Vec2{0, 1}));
  EXPECT_EQ(input.text(), "\xD1\x8F");
}

TEST_F(InputFeederTest, FingersGetTheLowestFreeIds) {
  // System finger numbers can be large and in any order. Here 9001 becomes 0 and 42 becomes 1.
  feeder.touch(FingerPhase::Began, 9001, {10, 10}, {});
  feeder.touch(FingerPhase::Began, 42, {20, 20}, {});
  t.step();
  ASSERT_NE(input.findTouch(0), nullptr);
  EXPECT_EQ(input.findTouch(0)->position, (Vec2{10, 10}));
  ASSERT_NE(input.findTouch(1), nullptr);
  feeder.touch(FingerPhase::Ended, 9001, {10, 10}, {});
  feeder.touch(FingerPhase::Moved, 42, {25, 20}, {});
  feeder.touch(FingerPhase::Moved, 7, {1, 1}, {});  // never landed: ignored
  t.step();
  EXPECT_EQ(input.findTouch(1)->position, (Vec2{25, 20}));
  // Finger 0 was lifted in the frame before. After one more frame its id is free, so 77 gets 0
  // while 42 keeps 1, and the count is two.
  t.step();
  feeder.touch(FingerPhase::Began, 77, {30, 30}, {});
  t.step();
  ASSERT_NE(input.findTouch(0), nullptr);
  EXPECT_EQ(input.findTouch(0)->position, (Vec2{30, 30}));
  EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(InputFeederTest, LosingTheKeyboardLetsGoOfHeldKeys) {
  feeder.keyDown(WindowKey::LeftShift, false);
  feeder.mouseButton(WindowButton::Left, true, {});
  t.step();
  // No release events are sent for the key or the button. The loss of focus alone has to produce
  // both.
  feeder.focusChanged(false);
  t.step();
  EXPECT_TRUE(input.keyUp(Key::LeftShift));
  EXPECT_TRUE(input.mouseButtonUp(MouseButton::Left));
}

TEST_F(InputFeederTest, ResizeSetsTheScreenAndCloseStopsTheEngine) {
  feeder.resized(800, 600);
  EXPECT_EQ(Screen::current().width(), 800);
  EXPECT_EQ(Screen::current().height(), 600);
  EXPECT_FALSE(t->quitRequested());
  feeder.closeRequested();
  EXPECT_TRUE(t->quitRequested());
}

}  // namespace
