/*
 * Checks a safe opened by a sequence of short and long taps. Taps gather in currentCode until
 * CheckCode() compares them with morseCode; a match fires the unlock hook, which the tests count.
 */
#include <gtest/gtest.h>

#include "puzzles/SafeMorze.h"
#include "PuzzleFixture.h"

using namespace platform;

namespace {

class SafeMorzeTest : public ::testing::Test, public puzzle_test::PuzzleFixture {
 protected:
  SafeMorze& safe(const std::string& code) {
    SceneObject& o = t->scene().createObject("Telegraph");
    o.setActive(false);
    auto& s = o.addComponent<SafeMorze>();
    s.morseCode = code;
    s.UnlockSafe.addListener([this](const HookArg&) { ++unlocked; });
    // Turned on after the code is set, because activation is when a code that cannot be tapped
    // gets reported.
    o.setActive(true);
    return s;
  }
  // "." taps short, "-" long.
  static void tap(SafeMorze& s, const std::string& presses) {
    for (char p : presses) s.OnMorseButtonPressed(p == '.');
  }
  int unlocked = 0;
};

TEST_F(SafeMorzeTest, SendingTheTappedSequence) {
  struct Case {
    const char* tapped;
    bool opens;
    const char* left;  // what is kept after sending
  };
  // The whole sequence must match: neither a correct beginning nor one extra tap opens the safe. A
  // wrong sequence is wiped on sending, the right one stays.
  for (const Case& c : {Case{"-.-.", true, "-.-."}, Case{"-.-", false, ""}, Case{"-.-..", false, ""},
                        Case{".-.-", false, ""}, Case{"", false, ""}}) {
    unlocked = 0;
    SafeMorze& s = safe("-.-.");
    tap(s, c.tapped);
    EXPECT_EQ(s.currentCode, c.tapped);
    s.CheckCode();
    EXPECT_EQ(unlocked, c.opens ? 1 : 0) << c.tapped;
    EXPECT_EQ(s.currentCode, c.left) << c.tapped;
    EXPECT_TRUE(t->log().contains(c.opens ? "Safe is open!" : "Wrong")) << c.tapped;
  }
}

TEST_F(SafeMorzeTest, ClearingForgetsTheTapsAndTheSkipOpens) {
  SafeMorze& s = safe("-.-.");
  tap(s, "--");
  // Without clearing, the taps would add up to ---.-. and be refused.
  s.ClearCode();
  tap(s, "-.-.");
  s.CheckCode();
  EXPECT_EQ(unlocked, 1);
  s.SkipCode();
  EXPECT_EQ(unlocked, 2);
}

TEST_F(SafeMorzeTest, ASafeWithoutATappableCodeIsReportedAndNeverOpensByTapping) {
  for (const char* code : {"", "-x-", "...---... ...---..."}) {
    t->log().clear();
    unlocked = 0;
    SafeMorze& s = safe(code);
    EXPECT_TRUE(t->log().contains("no tapping opens it")) << code;
    // tap() sends anything but a dot as a long press, so -x- arrives as three longs and still must
    // not match.
    tap(s, code);
    s.CheckCode();
    EXPECT_EQ(unlocked, 0) << code;
  }
}

TEST_F(SafeMorzeTest, TapsPastTheLongestCodeAreNotKept) {
  SafeMorze& s = safe("-.-.");
  tap(s, std::string(1000, '.'));
  EXPECT_EQ(s.currentCode.size(), SafeMorze::kMaxTapped);
}

}  // namespace
