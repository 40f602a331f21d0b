/*
 * Presses on-screen controls with simulated fingers and checks what they report, directly and
 * through InputProvider. The fixture lays a stick and a run button on one canvas, far enough apart
 * that a finger touches only one of them. A control belongs to the finger that pressed it until
 * that finger lifts. The provider test then switches from touch to mouse.
 */
#include <gtest/gtest.h>

#include "platform/kit/InputProvider.h"
#include "platform/ui/UiFixture.h"

using namespace platform;

namespace {

class TouchControlsTest : public ::testing::Test, public ui_test::UiFixture {
 protected:
  SceneObject& c = canvas();
  // A 200 x 200 stick centred on (200, 200), full push 100 px from the centre.
  Joystick& stick = [&]() -> Joystick& {
    SceneObject& o = image(c, "Stick", {{100, 100}, {300, 300}}).object();
    auto& j = o.addComponent<Joystick>();
    j.movementRange = 100;
    // The 20 x 20 knob sits in the middle of the stick, so its anchoredPosition reads as the
    // offset from rest.
    j.handle = &place(o, "Knob", {{90, 90}, {110, 110}}).getComponent<RectTransform>()[0];
    return j;
  }();
  HoldButton& runButton = image(c, "Run", {{1600, 100}, {1800, 300}}).object().addComponent<HoldButton>();
};

TEST_F(TouchControlsTest, JoystickFollowsItsFingerWithinItsRange) {
  // 50 px right of the centre with a range of 100 gives 0.5.
  fingerDown(0, {250, 200});
  EXPECT_NEAR(stick.value().x, 0.5f, 1e-4f);
  EXPECT_NEAR(stick.value().y, 0.0f, 1e-4f);
  // The finger has left the stick's rectangle but still steers it. Its 300 px offset is cut to the
  // range of 100.
  fingerMove(0, {200, 500});  // far above: clamped to a full push
  EXPECT_NEAR(stick.value().x, 0.0f, 1e-4f);
  EXPECT_NEAR(stick.value().y, 1.0f, 1e-4f);
  EXPECT_NEAR(stick.handle->anchoredPosition.y, 100.0f, 1e-3f);

  fingerDown(1, {150, 200});  // a second finger does not take the stick
  EXPECT_NEAR(stick.value().y, 1.0f, 1e-4f);
  fingerUp(1, {150, 200});
  EXPECT_TRUE(stick.held());
  // Lifting the owning finger sends both value and knob back to zero.
  fingerUp(0, {200, 500});
  EXPECT_FALSE(stick.held());
  EXPECT_EQ(stick.value(), Vec2{});
  EXPECT_EQ(stick.handle->anchoredPosition, Vec2{});
}

TEST_F(TouchControlsTest, HoldButtonIsHeldUntilItsOwnFingerLifts) {
  fingerDown(0, {1700, 200});
  EXPECT_TRUE(runButton.held());
  // This finger lands on the stick, so its release must not let go of the run button.
  fingerDown(1, {250, 200});
  fingerUp(1, {250, 200});
  EXPECT_TRUE(runButton.held());
  fingerMove(0, {1000, 600});  // sliding off keeps it held
  EXPECT_TRUE(runButton.held());
  fingerUp(0, {1000, 600});
  EXPECT_FALSE(runButton.held());
}

TEST_F(TouchControlsTest, InputProviderReportsTouchControlsOrMouse) {
  SceneObject& player = t->scene().createObject("Player");
  auto& provider = player.addComponent<InputProvider>();
  auto& crouch = image(c, "Crouch", {{1600, 400}, {1800, 600}}).object().addComponent<Toggle>();
  provider.moveJoystick = &stick;
  provider.runButton = &runButton;
  provider.crouchButton = &crouch;
  provider.touchControls = &c;
  provider.setTouchInUse(true);
  EXPECT_TRUE(c.activeSelf());

  // 50 px above the centre: the stick's y of 0.5 becomes forward movement along z.
  fingerDown(0, {200, 250});
  fingerDown(1, {1700, 200});
  EXPECT_NEAR(provider.moveInput().z, 0.5f, 1e-4f);
  EXPECT_NEAR(provider.moveInput().x, 0.0f, 1e-4f);
  EXPECT_TRUE(provider.runHeld());
  EXPECT_FALSE(provider.jumpHeld());  // no jump button in this level
  // Down and up make one tap, which switches the crouch toggle on until it is tapped or set again.
  fingerDown(2, {1700, 500});
  fingerUp(2, {1700, 500});
  EXPECT_TRUE(provider.crouchToggle());
  provider.setCrouchToggle(false);
  EXPECT_FALSE(provider.crouchToggle());

  // Leaving touch mode hides the controls, although fingers 0 and 1 are still down.
  provider.setTouchInUse(false);
  EXPECT_FALSE(c.activeSelf());
  in.feedMouseMotion({960, 540}, {20, -10});
  // The mouse movement can be read only after a step; the provider then applies its own scale on
  // top of the one per pixel.
  t.step();
  EXPECT_NEAR(provider.lookInput().x, 20 * Input::kMouseAxisPerPixel * provider.mouseLookScale, 1e-4f);
  EXPECT_NEAR(provider.lookInput().y, -10 * Input::kMouseAxisPerPixel * provider.mouseLookScale, 1e-4f);
}

}  // namespace
