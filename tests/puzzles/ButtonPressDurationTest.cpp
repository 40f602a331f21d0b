/*
 * Checks how long a key must be held for its press to count as short or long, and what its lamp
 * and tone do meanwhile. The constructor lays the key out on the canvas and lets each signal
 * append one character to a shared string. A test then holds the key by direct call, touch or
 * keyboard and reads that string as a transcript of what was sent.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "puzzles/ButtonPressDuration.h"
#include "PuzzleFixture.h"

using namespace platform;

namespace {

class ButtonPressDurationTest : public ::testing::Test, public puzzle_test::PuzzleFixture {
 protected:
  ButtonPressDurationTest() {
    // Zero anchors and pivot put the key's square at 100 to 300 on both axes, so the touch at 200,
    // 200 lands in its middle.
    auto& r = key.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = {100, 100};
    r.sizeDelta = {200, 200};
    key.addComponent<Image>();
    button.audioSource = &key.addComponent<AudioSource>();
    button.lamp = &t->scene().createObject("Lamp", &canvas).addComponent<Image>();
    button.Short.addListener([this](const HookArg&) { signals += '.'; });
    button.Long.addListener([this](const HookArg&) { signals += '-'; });
    t.step();
  }
  void hold(float seconds, float dt) {
    button.press();
    t.stepSeconds(seconds, dt);
    button.release();
  }
  // Declared before button because members are initialised in order and button's initialiser uses
  // key; both exist before the constructor body runs.
  SceneObject& key = t->scene().createObject("Key", &canvas);
  ButtonPressDuration& button = key.addComponent<ButtonPressDuration>();
  std::string signals;
};

TEST_F(ButtonPressDurationTest, ShortUnderThreeTenthsLongFromThem) {
  struct Case {
    float seconds, dt;
    char signal;
  };
  // 0.3 s as a sum of frames: 18 at 1/60 s and 3 at 0.1 s; floats round either way.
  for (const Case& c : {Case{0.1f, 0.1f, '.'}, Case{0.28f, 0.02f, '.'}, Case{0.3f, 1.0f / 60, '-'},
                        Case{0.3f, 0.1f, '-'}, Case{1.0f, 0.1f, '-'}}) {
    signals.clear();
    hold(c.seconds, c.dt);
    EXPECT_EQ(signals, std::string(1, c.signal)) << c.seconds << " s in frames of " << c.dt;
  }
  EXPECT_TRUE(t->log().contains("Short"));
  EXPECT_TRUE(t->log().contains("Long"));
}

TEST_F(ButtonPressDurationTest, ATouchOrTheKeyboardKeyPressesItAndTheToneSoundsOnlyWhileHeld) {
  in.feedTouch(0, TouchEvent::Down, {200, 200});
  t.step(2);
  EXPECT_TRUE(button.isButtonPressed);
  EXPECT_FLOAT_EQ(button.audioSource->volume, ButtonPressDuration::kToneVolume);
  EXPECT_FLOAT_EQ(button.lamp->alpha(), 1.0f);
  in.feedTouch(0, TouchEvent::Up, {200, 200});
  t.step(2);
  EXPECT_FLOAT_EQ(button.audioSource->volume, 0);
  EXPECT_FLOAT_EQ(button.lamp->alpha(), ButtonPressDuration::kLampOff);
  in.feedKey(Key::Space, true);
  t.stepSeconds(0.5f);
  in.feedKey(Key::Space, false);
  t.step();
  EXPECT_EQ(signals, ".-");
}

TEST_F(ButtonPressDurationTest, AReleaseWithoutAPressOrAKeyHiddenMidPressSignalsNothing) {
  button.release();
  button.press();
  // Hiding the key has to drop the press under way, or the release after it is shown again would
  // append a signal.
  key.setActive(false);
  key.setActive(true);
  button.release();
  EXPECT_EQ(signals, "");
  EXPECT_FALSE(button.isButtonPressed);
}

}  // namespace
