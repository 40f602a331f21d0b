/*
 * Exercises a look pad that turns one finger's movement into a look vector and shares its
 * sensitivity with a slider and the stored preferences. The fixture puts the pad at x 960 to 1920,
 * so touches from x 1400 on land on it. Finger events are fed between engine steps, and the result
 * is read back through the pad's public state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/data/PreferenceStore.h"
#include "platform/ui/UiFixture.h"
#include "player/FP_Lookpad.h"

using namespace platform;

namespace {

class FP_LookpadTest : public ::testing::Test, public ui_test::UiFixture {
 protected:
  // Runs after the members below are built, so the preference is written once the pad exists but
  // before its first step. A test must step before it expects the stored 1.5.
  void SetUp() override { t->preferences().setFloat("Sensitivity", 1.5f); }

  SceneObject& c = canvas();
  SceneObject& area = [&]() -> SceneObject& {
    SceneObject& o = image(c, "Lookpad", {{960, 0}, {1920, 1080}}).object();
    o.addComponent<CanvasGroup>();
    o.addComponent<PointerEvents>();
    return o;
  }();
  Slider& slider = image(c, "Slider_Sensitivity", {{0, 1000}, {300, 1040}}).object().addComponent<Slider>();
  FP_Lookpad& pad = [&]() -> FP_Lookpad& {
    auto& p = area.addComponent<FP_Lookpad>();
    p.SensitivitySlider = &slider;
    // Leaves room for the sensitivities used here, 1.5 and 3.
    slider.maxValue = 5;
    return p;
  }();
};

TEST_F(FP_LookpadTest, StartsInvisibleWithTheStoredSensitivity) {
  t.step();
  EXPECT_FLOAT_EQ(area.getComponent<CanvasGroup>()->alpha, 0.0f);
  EXPECT_FLOAT_EQ(pad.Sensitivity, 1.5f);
  EXPECT_FLOAT_EQ(slider.value, 1.5f);
  EXPECT_EQ(FP_Lookpad::instance, &pad);
}

TEST_F(FP_LookpadTest, LookOutputIsTheFingersMovementTimesSensitivity) {
  t.step();
  fingerDown(3, {1400, 500});
  EXPECT_TRUE(pad.IsPressed());
  EXPECT_EQ(pad.currentTouchID, 3);
  EXPECT_FALSE(pad.IsDragged());
  fingerMove(3, {1430, 480});  // beyond the drag threshold
  fingerMove(3, {1460, 470});
  // Just the latest move counts: 1460 - 1430 = 30 and 470 - 480 = -10, giving 45 and -15 after the
  // factor of 1.5.
  EXPECT_NEAR(pad.LookInput().x, 30 * 1.5f, 1e-2f);
  EXPECT_NEAR(pad.LookInput().y, -10 * 1.5f, 1e-2f);
  EXPECT_TRUE(pad.IsDragged());
  t.step();  // the finger rests: no turn
  EXPECT_NEAR(pad.LookInput().x, 0.0f, 1e-4f);
  fingerUp(3, {1460, 470});
  EXPECT_FALSE(pad.IsPressed());
}

TEST_F(FP_LookpadTest, AnotherFingersDragIsIgnored) {
  t.step();
  fingerDown(0, {1400, 500});
  fingerDown(1, {1600, 500});  // the pad is taken: this press changes nothing
  EXPECT_EQ(pad.currentTouchID, 0);
  fingerMove(1, {1700, 600});
  fingerMove(1, {1750, 650});
  EXPECT_NEAR(pad.LookInput().x, 0.0f, 1e-4f);
}

TEST_F(FP_LookpadTest, PausedClockGivesNoMovementAndNoNaN) {
  t.step();
  fingerDown(0, {1400, 500});
  // With no time passing, a movement divided by the frame's length would not be finite.
  t->clock().setTimeScale(0);
  fingerMove(0, {1450, 500});
  fingerMove(0, {1500, 500});
  EXPECT_TRUE(std::isfinite(pad.touchInput.x));
  EXPECT_EQ(pad.LookInput(), Vec2{});
  t->clock().setTimeScale(1);
  t.step();
  EXPECT_NEAR(pad.LookInput().x, 0.0f, 1e-4f);  // what moved during the pause is not replayed
}

TEST_F(FP_LookpadTest, SensitivityChangesAreStoredAndASecondPadIsRefused) {
  pad.ChangeSensitivity(3);
  EXPECT_FLOAT_EQ(t->preferences().getFloat("Sensitivity"), 3.0f);
  auto& second = place(c, "Second", {{0, 0}, {10, 10}}).addComponent<FP_Lookpad>();
  EXPECT_TRUE(t->log().contains("More than one FP_Lookpad"));
  EXPECT_EQ(FP_Lookpad::instance, &pad);
  // The refused pad must leave the shared instance alone as it goes.
  t->scene().destroy(second.object());
  t.step();
  EXPECT_EQ(FP_Lookpad::instance, &pad);
}

}  // namespace
