/*
 * Runs an alert countdown against a label: StartTimer shows the object, each step lowers the time
 * and rewrites the digits, and the end hides the object and raises the finished event. Two
 * counters fed by the timer's events show that each fires once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "classic/maniac/AlertTimer.h"
#include "platform/core/Scene.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

class AlertTimerTest : public ::testing::Test {
 protected:
  TestEngine t;
  SceneObject& object = t->scene().createObject("Timer");
  TextLabel& digits = object.addComponent<TextLabel>();
  AlertTimer& timer = object.addComponent<AlertTimer>();
  int started = 0, finished = 0;

  void SetUp() override {
    // Subscribed before the first step, after which the object has hidden itself.
    timer.OnTimerStarted.subscribe([this] { ++started; });
    timer.OnTimerFinished.subscribe([this] { ++finished; });
    t.step();
  }
};

TEST_F(AlertTimerTest, HiddenUntilStartedThenCountsDownAndFinishesOnce) {
  EXPECT_FALSE(object.activeSelf());
  timer.StartTimer(3);
  EXPECT_TRUE(object.activeSelf());
  EXPECT_EQ(started, 1);
  t.stepSeconds(0.5f);
  EXPECT_EQ(digits.text, "3");  // 2.5 left, rounded up
  // 0.5 + 2.45 = 2.95 s, just short of 3; the next 0.1 s crosses the end.
  t.stepSeconds(2.45f);
  EXPECT_EQ(finished, 0);
  t.stepSeconds(0.1f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(timer.running());
  EXPECT_FALSE(object.activeSelf());
  t.stepSeconds(1);
  EXPECT_EQ(finished, 1);
}

// The digits show from the start value down to 7 and fade out within the next quarter second.
TEST_F(AlertTimerTest, DigitAlphaBySecondsLeft) {
  struct Case {
    float start;
    float after;  // seconds
    bool hidden;
    float alpha;
  };
  // 25 - 18.1 = 6.9 s left is 0.1 s into the 0.25 s fade, so 1 - 0.4 = 0.6. At 6.7 s left the
  // fade, which ends at 6.75, is over.
  const Case cases[] = {
      {25, 5, false, 1},      {25, 18.1f, false, 0.6f}, {25, 18.3f, false, 0},
      {5, 1.0f / 60, false, 0},  // started below the fade: transparent on its first frame
      {25, 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " " << c.after);
    timer.HideTimer = c.hidden;
    timer.StartTimer(c.start);
    EXPECT_EQ(digits.alpha(), 1.0f);  // opaque white at every start
    t.stepSeconds(c.after);
    // Colours are held in bytes, so 0.6 becomes 153 of 255. The tolerance is one byte step plus
    // 0.01.
    const float expected = std::floor(c.alpha * 255) / 255;
    EXPECT_NEAR(digits.alpha(), expected, 1.0f / 255 + 0.01f);
  }
}

TEST_F(AlertTimerTest, AStartValueThatIsNoNumberFinishesAtOnce) {
  // NaN would fail every comparison with zero, yet the countdown must end in one frame and show
  // "0".
  timer.StartTimer(std::nanf(""));
  t.step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(digits.text, "0");
}

}  // namespace
