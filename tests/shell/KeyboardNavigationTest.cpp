/*
 * Checks that a menu can be worked with the keyboard: arrow keys move a selection between buttons,
 * Enter presses, Escape goes back and the mouse ends the selection. The fixture lays out a few
 * buttons at fixed screen positions, feeds keys to the input and steps the engine after each
 * change. Tests then read the selection, the frame drawn around it and the list of clicks.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/ui/ActiveSwitch.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFixture.h"
#include "shell/KeyboardNavigation.h"

using namespace platform;

namespace {

// Three buttons in an L (Top above Left, Right beside Left), a panel that can cover them with
// its own button, and the selection frame on a canvas of its own.
class KeyboardNavigationTest : public ::testing::Test, public ui_test::UiFixture {
 protected:
  void SetUp() override {
    SceneObject& menu = canvas("Menu");
    top = &addButton(menu, "Top", {{100, 700}, {400, 800}});
    // Heights grow upwards: Left spans 400 to 500 and so lies below Top, which spans 700 to 800.
    left = &addButton(menu, "Left", {{100, 400}, {400, 500}});
    right = &addButton(menu, "Right", {{900, 420}, {1200, 520}});
    // Fills the whole 1920 by 1080 area but starts switched off, so the three menu buttons can be
    // reached until a test turns it on.
    cover = &image(menu, "Cover", {{0, 0}, {1920, 1080}}).object();
    covered = &addButton(*cover, "Close", {{800, 100}, {1100, 200}});
    cover->setActive(false);
    SceneObject& over = canvas("Over", 10);
    frame = &place(over, "Frame", {{0, 0}, {10, 10}});
    nav = &t->scene().createObject("Navigation").addComponent<KeyboardNavigation>();
    nav->Frame = frame;
    BackStep step;
    step.Panel = cover;
    // The listener is what closes the panel here, so a closed cover after Escape shows that the
    // step was fired.
    step.onBack.addListener([this](const HookArg&) { cover->setActive(false); });
    nav->BackSteps.push_back(std::move(step));
    t.step();
  }
  // The listener keeps the name as a bare pointer, so pass a string that outlives the button, such
  // as a literal.
  SceneObject& addButton(SceneObject& parent, const char* name, Rect2 at) {
    SceneObject& o = image(parent, name, at).object();
    o.addComponent<Button>().onClick.addListener([this, name](const HookArg&) { clicks.push_back(name); });
    return o;
  }
  // Press and release each get a step of their own, so feeding the same key twice counts as two
  // presses.
  void key(Key k) {
    in.feedKey(k, true);
    t.step();
    in.feedKey(k, false);
    t.step();
  }
  SceneObject* selected() { return nav->selected() ? &nav->selected()->object() : nullptr; }

  SceneObject *top, *left, *right, *cover, *covered, *frame;
  KeyboardNavigation* nav;
  std::vector<std::string> clicks;
};

TEST_F(KeyboardNavigationTest, ArrowsMoveToTheNearestButtonThatWayAndEnterPressesIt) {
  EXPECT_FALSE(frame->activeSelf());  // nothing chosen before a key
  key(Key::Down);
  EXPECT_EQ(selected(), top);  // the first key chooses the first in reading order
  EXPECT_TRUE(frame->activeSelf());
  struct Step {
    Key key;
    SceneObject** to;
  };
  // Right and Top do not overlap sideways (900 to 1200 against 100 to 400), yet Up leads from one
  // to the other: a button need not be straight ahead. With nothing further that way, the
  // selection stays where it is.
  for (Step s : {Step{Key::Down, &left}, Step{Key::Right, &right}, Step{Key::Right, &right},  // nothing further right
                 Step{Key::Up, &top}, Step{Key::Up, &top}}) {
    key(s.key);
    EXPECT_EQ(selected(), *s.to);
  }
  const Rect2 around = frame->getComponent<RectTransform>()->screenBounds();
  // The frame surrounds Top, whose left edge is at 100 and top edge at 800, with the margin added
  // outwards on both sides.
  EXPECT_NEAR(around.min.x, 100 - KeyboardNavigation::kFrameMargin, 0.01f);
  EXPECT_NEAR(around.max.y, 800 + KeyboardNavigation::kFrameMargin, 0.01f);
  key(Key::Enter);
  EXPECT_EQ(clicks, std::vector<std::string>{"Top"});
}

TEST_F(KeyboardNavigationTest, ACoveredOrDisabledButtonIsPassedOverAndEscapeClosesThePanelOnTop) {
  left->getComponent<Button>()->interactable = false;
  key(Key::Down);
  key(Key::Down);
  EXPECT_EQ(selected(), right);  // the disabled one is skipped
  cover->setActive(true);
  // The selected button now lies under the cover, so the key has to move the selection onto the
  // cover's own button.
  key(Key::Left);
  EXPECT_EQ(selected(), covered);  // the only one left to reach
  key(Key::Escape);
  EXPECT_FALSE(cover->activeSelf());
  // The selected button vanished with its panel; the next key must not leave the selection on it.
  key(Key::Up);
  EXPECT_NE(selected(), covered);
}

TEST_F(KeyboardNavigationTest, TheMouseHidesTheFrame) {
  key(Key::Down);
  ASSERT_TRUE(frame->activeSelf());
  in.feedMouseMotion({500, 500}, {5, 0});
  t.step();
  EXPECT_FALSE(frame->activeSelf());
  // The selection is dropped along with the frame, not merely hidden.
  EXPECT_EQ(selected(), nullptr);
}

}  // namespace
