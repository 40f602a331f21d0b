/*
 * Drives a help line through its whole life: a key goes in through ShowText, its text appears in
 * the label beside the component, and stepping the engine runs its time down until the label is
 * empty again. The shared state is the label's text and colour together with IsShowing, which have
 * to change together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "classic/inventory/HelpText.h"
#include "platform/core/Scene.h"
#include "platform/ui/TextLabel.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

class HelpTextTest : public ::testing::Test {
 protected:
  TestEngine t;
  // Members are built in the order written, so the label and its colour exist before HelpText is
  // added. That colour is the one each message has to bring back.
  SceneObject& line = t->scene().createObject("HelpLine");
  TextLabel& label = [&]() -> TextLabel& {
    auto& l = line.addComponent<TextLabel>();
    l.color = Color::bytes(200, 180, 40);
    return l;
  }();
  HelpText& help = line.addComponent<HelpText>();
};

TEST_F(HelpTextTest, ASecondMessageReplacesTheFirstAndStaysItsFullTime) {
  help.ShowText("ITEM_BackKey");
  t.stepSeconds(2);
  EXPECT_EQ(label.text, "ITEM_BackKey");
  help.ShowText("MSG_A_FrontLocked");
  // By now 4.9 s have passed since the first message but 2.9 s since the second; 0.2 s more makes
  // 3.1 s and the line clears.
  t.stepSeconds(2.9f);
  EXPECT_EQ(label.text, "MSG_A_FrontLocked");
  EXPECT_TRUE(help.IsShowing);
  t.stepSeconds(0.2f);
  EXPECT_EQ(label.text, "");
  EXPECT_FALSE(help.IsShowing);
}

TEST_F(HelpTextTest, AnEmptyKeyNeitherShowsNorRestartsTheTime) {
  help.ShowText("ITEM_Rope");
  t.stepSeconds(2);
  help.ShowText("");
  EXPECT_EQ(label.text, "ITEM_Rope");
  // 2 + 1.1 = 3.1 s since the rope message. Had the empty key restarted the time, 1.1 s would have
  // passed and the text would still stand.
  t.stepSeconds(1.1f);
  EXPECT_EQ(label.text, "");
}

TEST_F(HelpTextTest, EveryMessageComesInTheLabelsColourFromTheStart) {
  label.color = Color::bytes(255, 255, 255, 0);  // faded out meanwhile by something else
  help.ShowText("ITEM_Rope");
  EXPECT_EQ(label.color, Color::bytes(200, 180, 40));
}

TEST_F(HelpTextTest, AFrameTimeThatIsNotANumberEndsTheMessage) {
  help.ShowText("ITEM_Rope");
  // NaN compares false with everything, so a remaining time that turned into NaN could keep a
  // message up for good.
  help.tick(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(help.IsShowing);
  EXPECT_EQ(label.text, "");
}

TEST(HelpTextWithoutLabelTest, SaysSoAndShowsNothing) {
  TestEngine t;
  SceneObject& line = t->scene().createObject("Bare");
  HelpText& help = line.addComponent<HelpText>();
  EXPECT_TRUE(t->log().contains("HelpText on Bare has no text label beside it"));
  help.ShowText("ITEM_Rope");
  EXPECT_FALSE(help.IsShowing);
  // One more frame shows that the component also ticks without a label to write to.
  t.step();
}

}  // namespace
