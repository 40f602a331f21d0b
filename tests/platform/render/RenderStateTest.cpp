/*
 * Checks the values that fog, light and line components work out from their fields. Each test
 * starts its own engine, puts one component on a new object, changes fields and reads the result
 * at once, without running a frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

TEST(FogTest, AmountRisesLinearlyBetweenStartAndEnd) {
  TestEngine t;
  EXPECT_EQ(Fog::find(), nullptr);
  Fog& fog = t->scene().createObject("Fog").addComponent<Fog>();
  EXPECT_EQ(Fog::find(), &fog);
  struct Case {
    bool on;
    float start, end, distance, expected;
  };
  // Between 10 and 30, distance 20 gives (20 - 10) / 20 = 0.5, held to 0..1 outside. With the end
  // before the start, fog becomes a hard edge at the start: the plain formula would give 0.1 at
  // 0.4 instead of 0.
  const Case cases[] = {
      {true, 10, 30, 5, 0},    {true, 10, 30, 20, 0.5f}, {true, 10, 30, 40, 1},
      {false, 10, 30, 40, 0},  {true, 0.5f, -0.5f, 0.4f, 0}, {true, 0.5f, -0.5f, 0.6f, 1},
  };
  for (const Case& c : cases) {
    fog.on = c.on;
    fog.start = c.start;
    fog.end = c.end;
    EXPECT_FLOAT_EQ(fog.amount(c.distance), c.expected) << c.start << ".." << c.end << " at " << c.distance;
  }
}

TEST(LightTest, PointLightFadesToNothingAtItsRange) {
  TestEngine t;
  Light& light = t->scene().createObject("Bulb").addComponent<Light>();
  light.range = 4;
  EXPECT_FLOAT_EQ(light.attenuation(0), 1);
  // Half the range leaves a quarter, as (1 - 2/4) squared does.
  EXPECT_FLOAT_EQ(light.attenuation(2), 0.25f);
  EXPECT_FLOAT_EQ(light.attenuation(9), 0);
  // Zero range must give no light even at distance 0, where dividing would be 0 / 0.
  light.range = 0;
  EXPECT_FLOAT_EQ(light.attenuation(0), 0);
  // Directional light ignores the range, which is still 0 here.
  light.kind = LightKind::Directional;
  EXPECT_FLOAT_EQ(light.attenuation(1000), 1);
}

TEST(LineRendererTest, PointsResizeSafelyAndFollowTheObjectInLocalSpace) {
  TestEngine t;
  SceneObject& o = t->scene().createObject("Path");
  o.transform().setPosition({0, 1, 0});
  LineRenderer& line = o.addComponent<LineRenderer>();
  line.setPointCount(2);
  line.setPoint(1, {1, 0, 0});
  line.setPoint(5, {9, 9, 9});  // out of range: ignored
  line.setPointCount(3);
  // The point added by growing the list repeats the last one, not the origin.
  EXPECT_EQ(line.points, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(line.point(7), Vec3{});
  line.worldSpace = false;
  // In local space the object's position is added: (1, 0, 0) + (0, 1, 0).
  EXPECT_EQ(line.worldPoints()[1], (Vec3{1, 1, 0}));
}

}  // namespace
