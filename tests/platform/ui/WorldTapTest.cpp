#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "UiFixture.h"

using namespace platform;

namespace {

struct TapLog : Component {
  int downs = 0, ups = 0;
  void onObjectPointerDown() override { ++downs; }
  void onObjectPointerUp() override { ++ups; }
};

// The real picker: a tap on no widget goes through the main camera's ray to a collider.
TEST(WorldTapTest, TapOnAColliderReachesItsObjectUnlessAWidgetTakesIt) {
  ui_test::UiFixture f;
  SceneObject& eye = f.t->scene().createObject("Eye");
  eye.tag = "MainCamera";
  eye.addComponent<Camera>();
  SceneObject& crate = f.t->scene().createObject("Crate");
  crate.transform().setPosition({0, 0, 5});
  crate.addComponent<BoxCollider>().size = {2, 2, 2};
  auto& log = crate.addComponent<TapLog>();

  f.tap({960, 540});  // the middle of the screen looks at the crate
  EXPECT_EQ(log.downs, 1);
  EXPECT_EQ(log.ups, 1);
  f.tap({100, 540});  // beside it: nothing
  EXPECT_EQ(log.downs, 1);

  SceneObject& c = f.canvas();
  f.image(c, "Panel", {{800, 400}, {1100, 700}});
  f.tap({960, 540});  // a widget over the crate takes the tap
  EXPECT_EQ(log.downs, 1);
}

}  // namespace
