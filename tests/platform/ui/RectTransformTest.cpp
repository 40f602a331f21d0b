/*
 * Checks the path from anchors, pivot, position and size to pixels on the screen, and the way back
 * from a screen point. Canvas units are scaled by the smaller of the width and height ratios to
 * 1920 by 1080, and a parent's rotation and size carry over to its children. The expected
 * rectangles have y growing upwards, with the origin at the bottom left.
 */
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "UiFixture.h"

using namespace platform;

namespace {

class RectTransformTest : public ::testing::Test, public ui_test::UiFixture {};

struct Layout {
  const char* what;
  int screenWidth, screenHeight;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect2 expected;  // screen pixels
};

TEST_F(RectTransformTest, PlacesRectanglesByAnchorsPivotAndCanvasScale) {
  // The stretched case spans 1920 - 100 = 1820 units, centred on 960, so x runs from 50 to 1870.
  // At 1280 by 720 the scale is 2/3, and position 300 lands on pixel 200. At 1024 by 768 the width
  // decides: 1080 * 1024 / 1920 = 576 pixels of height hang from the top, which leaves 192 below.
  const Layout cases[] = {
      {"centred box", 1920, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{860, 490}, {1060, 590}}},
      {"offset from the top-right corner", 1920, 1080, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50},
       {{1810, 1010}, {1910, 1060}}},
      {"stretched with margins", 1920, 1080, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-100, 80}, {{50, 30}, {1870, 110}}},
      {"720p halves everything", 1280, 720, {0, 0}, {0, 0}, {0, 0}, {300, 150}, {600, 300}, {{200, 100}, {600, 300}}},
      {"a wide phone keeps height and centres", 2400, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1920, 1080},
       {{240, 0}, {2160, 1080}}},
      {"4:3 fits the width", 1024, 768, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1920, 1080}, {{0, 192}, {1024, 768}}},
  };
  SceneObject& c = canvas();
  SceneObject& o = t->scene().createObject("Box", &c);
  auto& r = o.addComponent<RectTransform>();
  // One rectangle serves all the cases, so every field is set each time, and the bounds must
  // follow a new screen size without a step in between.
  for (const Layout& l : cases) {
    Screen::current().setSize(l.screenWidth, l.screenHeight);
    r.anchorMin = l.anchorMin;
    r.anchorMax = l.anchorMax;
    r.pivot = l.pivot;
    r.anchoredPosition = l.anchoredPosition;
    r.sizeDelta = l.sizeDelta;
    Rect2 b = r.screenBounds();
    EXPECT_NEAR(b.min.x, l.expected.min.x, 0.01f) << l.what;
    EXPECT_NEAR(b.min.y, l.expected.min.y, 0.01f) << l.what;
    EXPECT_NEAR(b.max.x, l.expected.max.x, 0.01f) << l.what;
    EXPECT_NEAR(b.max.y, l.expected.max.y, 0.01f) << l.what;
  }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRotationAndSize) {
  SceneObject& c = canvas();
  SceneObject& parent = place(c, "Parent", {{1000, 500}, {1200, 600}});
  auto& pr = *parent.getComponent<RectTransform>();
  // Moving the pivot to the middle needs the new position as well: {1100, 550} is the centre of
  // the rectangle as placed, so it turns on the spot.
  pr.pivot = {0.5f, 0.5f};
  pr.anchoredPosition = {1100, 550};
  pr.rotation = 90;
  SceneObject& child = t->scene().createObject("Child", &parent);
  auto& cr = child.addComponent<RectTransform>();
  cr.anchorMin = {0, 0};
  cr.anchorMax = {1, 0};
  cr.pivot = {0.5f, 0};
  cr.sizeDelta = {0, 10};
  // The anchors span the parent's full width of 200 and sizeDelta adds 0. The parent's rotation
  // does not alter a size in its own units.
  EXPECT_FLOAT_EQ(cr.size().x, 200);
  // The child is the bottom strip of the parent; turned a quarter, that strip stands on the right.
  Rect2 b = cr.screenBounds();
  // The strip lies 40 to 50 below the parent's centre and 100 to either side of it. A quarter turn
  // anticlockwise takes it to x = 1100 + 40 to 1100 + 50 and y = 550 - 100 to 550 + 100.
  EXPECT_NEAR(b.min.x, 1140, 0.01f);
  EXPECT_NEAR(b.max.x, 1150, 0.01f);
  EXPECT_NEAR(b.min.y, 450, 0.01f);
  EXPECT_NEAR(b.max.y, 650, 0.01f);
  EXPECT_TRUE(cr.containsScreenPoint({1145, 600}));
  EXPECT_FALSE(cr.containsScreenPoint({1100, 505}));  // where the strip would be unturned
  cr.setSize({50, 10});
  EXPECT_FLOAT_EQ(cr.size().x, 50);
  // setSize() keeps the anchors and stores the difference from their span: 50 - 200 = -150.
  EXPECT_FLOAT_EQ(cr.sizeDelta.x, -150);
}

TEST_F(RectTransformTest, DraggedIconFollowsTheFingerUnderAScaledTurnedParent) {
  Screen::current().setSize(1280, 720);
  SceneObject& c = canvas();
  SceneObject& row = place(c, "Row", {{600, 0}, {1200, 200}});
  row.getComponent<RectTransform>()->rotation = 30;
  auto& icon = *place(row, "Icon", {{10, 10}, {90, 90}}).getComponent<RectTransform>();
  icon.pivot = {0.5f, 0.5f};
  // The target is in screen pixels, so both the 2/3 canvas scale and the row's 30 degree turn have
  // to be undone to find the anchored position.
  icon.setPivotScreenPosition({1000, 600});
  EXPECT_NEAR(icon.pivotScreenPosition().x, 1000, 0.01f);
  EXPECT_NEAR(icon.pivotScreenPosition().y, 600, 0.01f);
  EXPECT_TRUE(icon.containsScreenPoint({1000, 600}));
}

TEST_F(RectTransformTest, FlattenedRectangleCatchesNothing) {
  SceneObject& c = canvas();
  SceneObject& o = place(c, "Flat", {{0, 0}, {100, 100}});
  // Without any extent along x, a screen point cannot be mapped back into the rectangle, as that
  // would divide by zero. The answer must be a plain no.
  o.transform().setLocalScale({0, 1, 1});
  EXPECT_FALSE(o.getComponent<RectTransform>()->containsScreenPoint({0, 50}));
}

}  // namespace
