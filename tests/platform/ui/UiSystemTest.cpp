/*
 * Checks the order in which graphics are drawn and whether a widget can be reached by the pointer.
 * The tests build small hierarchies through the fixture, then ask the interface system for its
 * draw list or for the state of one widget. Hierarchy, canvas sort order and enabled or active
 * flags are changed between questions, and the answer has to follow each change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"

using namespace platform;

namespace {

class UiSystemTest : public ::testing::Test, public ui_test::UiFixture {};

TEST_F(UiSystemTest, DrawListFollowsTheHierarchyNotTheOrderOfCreation) {
  SceneObject& c = canvas();
  SceneObject& panel = place(c, "Panel", {{0, 0}, {100, 100}});
  Image& second = image(c, "Second", {{0, 0}, {10, 10}});
  Image& inPanel = image(panel, "InPanel", {{0, 0}, {10, 10}});
  Image& onPanel = panel.addComponent<Image>();
  Image& onPanelToo = panel.addComponent<Image>();
  // An object's own graphics come first, in the order they were added, then its children, then the
  // next sibling. Second was created before InPanel and still draws after it.
  EXPECT_EQ(ui.drawList(), (std::vector<Graphic*>{&onPanel, &onPanelToo, &inPanel, &second}));
  // Moved to the end of the canvas's children, the panel now draws last.
  panel.transform().setParent(nullptr, false);
  panel.transform().setParent(&c.transform(), false);
  EXPECT_EQ(ui.drawList(), (std::vector<Graphic*>{&second, &onPanel, &onPanelToo, &inPanel}));
}

TEST_F(UiSystemTest, GraphicsDrawWithTheirNearestCanvasOnlyWhileItIsEnabled) {
  SceneObject& outer = canvas("Outer", 1);
  Image& top = image(outer, "Top", {{0, 0}, {10, 10}});
  SceneObject& inner = place(outer, "Inner", {{0, 0}, {50, 50}});
  Canvas& innerCanvas = inner.addComponent<Canvas>();
  Image& below = image(inner, "Below", {{0, 0}, {10, 10}});
  EXPECT_EQ(ui.drawList(), (std::vector<Graphic*>{&below, &top}));
  // Graphics under a disabled inner canvas are not handed to the outer one: Below leaves the list
  // altogether.
  innerCanvas.setEnabled(false);
  EXPECT_EQ(ui.drawList(), (std::vector<Graphic*>{&top}));
  top.setEnabled(false);
  innerCanvas.setEnabled(true);
  EXPECT_EQ(ui.drawList(), (std::vector<Graphic*>{&below}));
  t->scene().destroy(inner);
  t.step();
  // Top is still disabled at this point, so with Below destroyed nothing may be left.
  EXPECT_TRUE(ui.drawList().empty());
}

TEST_F(UiSystemTest, AWidgetIsUncoveredWhenNothingElseCatchesThePointerAtItsMiddle) {
  SceneObject& c = canvas();
  SceneObject& button = image(c, "Button", {{100, 100}, {300, 200}}).object();
  SceneObject& label = place(button, "Label", {{0, 0}, {200, 100}});
  Image& labelImage = label.addComponent<Image>();  // a child catching the pointer is the widget itself
  SceneObject& aside = image(c, "Aside", {{400, 100}, {600, 200}}).object();
  EXPECT_TRUE(ui.isUncovered(button));
  EXPECT_TRUE(ui.isUncovered(aside));
  labelImage.hitTestable = false;
  // The overlay spans x 0 to 350 and y 0 to 400. The button's middle (200, 150) lies inside it,
  // while the middle of Aside (500, 150) does not.
  SceneObject& overlay = image(c, "Overlay", {{0, 0}, {350, 400}}).object();
  EXPECT_FALSE(ui.isUncovered(button));  // a panel drawn over it
  EXPECT_TRUE(ui.isUncovered(aside));
  overlay.setActive(false);
  EXPECT_TRUE(ui.isUncovered(button));
  button.setActive(false);
  EXPECT_FALSE(ui.isUncovered(button));  // hidden
  EXPECT_FALSE(ui.isUncovered(c));       // no rectangle of its own to reach
}

}  // namespace
