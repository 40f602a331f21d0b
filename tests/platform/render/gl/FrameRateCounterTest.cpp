#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/gl/FrameRateCounter.h"

using platform::gl::FrameRateCounter;

namespace {

TEST(FrameRateCounterTest, AveragesOverItsWindow) {
  FrameRateCounter counter(0.5f);
  EXPECT_EQ(counter.framesPerSecond(), 0.0f);
  EXPECT_EQ(counter.label(), "0 FPS  0.0 ms");
  for (int i = 0; i < 10; ++i) counter.addFrame(0.04f);
  EXPECT_NEAR(counter.framesPerSecond(), 25.0f, 0.01f);  // the frames so far, before a window passed
  for (int i = 0; i < 5; ++i) counter.addFrame(0.02f);
  EXPECT_NEAR(counter.framesPerSecond(), 30.0f, 0.01f);  // 15 frames in the first 0.5 s
  for (int i = 0; i < 20; ++i) counter.addFrame(0.02f);
  EXPECT_NEAR(counter.framesPerSecond(), 30.0f, 0.01f);  // 0.4 s into the next window: still the last one
  for (int i = 0; i < 5; ++i) counter.addFrame(0.02f);
  EXPECT_NEAR(counter.framesPerSecond(), 50.0f, 0.01f);
  EXPECT_NEAR(counter.frameMilliseconds(), 20.0f, 0.01f);
  EXPECT_EQ(counter.label(), "50 FPS  20.0 ms");
}

TEST(FrameRateCounterTest, IgnoresBrokenFrameTimes) {
  FrameRateCounter counter(0.1f);
  counter.addFrame(NAN);
  counter.addFrame(-1.0f);
  counter.addFrame(INFINITY);
  counter.addFrame(0.1f);
  EXPECT_NEAR(counter.framesPerSecond(), 10.0f, 0.01f);
}

}  // namespace
