/*
 * Checks which components the render world offers to its callers. Lights are created through the
 * scene, then switched, activated or destroyed, and the resulting list is compared as exact
 * pointers in exact order. The camera and fog lookups are tested separately, at the moment between
 * a destroy request and the next engine step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

class RenderWorldTest : public ::testing::Test {
 protected:
  TestEngine t;

  Light& light(const char* name) { return t->scene().createObject(name).addComponent<Light>(); }
  std::vector<Light*> lights() { return t->system<RenderWorld>().list<Light>().snapshot(); }
};

TEST_F(RenderWorldTest, ListsWhatIsEnabledInCreationOrder) {
  Light& a = light("A");
  Light& b = light("B");
  SceneObject& c = light("C").object();
  // Created inactive, so it stays out of the list until activate() runs further down.
  Light& built = t->scene().createObject("Built", nullptr, false).addComponent<Light>();
  EXPECT_EQ(lights(), (std::vector<Light*>{&a, &b, c.getComponent<Light>()}));
  a.setEnabled(false);
  c.setActive(false);
  EXPECT_EQ(lights(), (std::vector<Light*>{&b}));
  c.setActive(true);
  // Switched back on after C, yet A is expected first again: order follows creation, not enabling.
  a.setEnabled(true);
  t->scene().activate(built.object());
  EXPECT_EQ(lights(), (std::vector<Light*>{&a, &b, c.getComponent<Light>(), &built}));
  t->scene().destroy(b.object());
  t.step();
  EXPECT_EQ(lights(), (std::vector<Light*>{&a, c.getComponent<Light>(), &built}));
}

TEST_F(RenderWorldTest, QueriesPassOverWhatIsAboutToBeDestroyed) {
  SceneObject& first = t->scene().createObject("First");
  first.tag = Camera::kMainCameraTag;
  Camera& doomedCamera = first.addComponent<Camera>();
  Fog& doomedFog = first.addComponent<Fog>();
  SceneObject& second = t->scene().createObject("Second");
  second.tag = Camera::kMainCameraTag;
  Camera& camera = second.addComponent<Camera>();
  Fog& fog = second.addComponent<Fog>();
  // No step follows, and the doomed pair was created first, so a plain first-match lookup would
  // return it.
  t->scene().destroy(doomedCamera);
  t->scene().destroy(doomedFog);
  EXPECT_EQ(Camera::main(), &camera);
  EXPECT_EQ(Fog::find(), &fog);
}

}  // namespace
