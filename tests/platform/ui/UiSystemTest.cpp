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
  innerCanvas.setEnabled(false);
  EXPECT_EQ(ui.drawList(), (std::vector<Graphic*>{&top}));
  top.setEnabled(false);
  innerCanvas.setEnabled(true);
  EXPECT_EQ(ui.drawList(), (std::vector<Graphic*>{&below}));
  t->scene().destroy(inner);
  t.step();
  EXPECT_TRUE(ui.drawList().empty());
}

}  // namespace
