#include "platform/render/gl/ShadowMaps.h"

#include <GL/glew.h>

#include "platform/render/gl/ForwardRenderer.h"
#include "platform/render/gl/OffscreenGl.h"

using namespace platform;
using namespace platform::gl;

namespace {

class ShadowMapsTest : public testing_support::OffscreenGl {
 protected:
  ForwardRenderer renderer;

  // A floor seen from above with a crate standing on it; the light is set by each case.
  SceneFrame crateOnTheFloor() {
    SceneFrame f;
    f.camera = lookAt({0, 9, -0.01f}, {0, 0, 0});
    f.ambient = {0, 0, 0, 1};
    f.shadows = true;
    f.items = {box({0, -0.5f, 0}, {12, 1, 12}, Color::bytes(160, 160, 160)),
               box({0, 0.5f, 0}, {1, 1, 1}, Color::bytes(160, 160, 160))};
    return f;
  }

  int brightnessAt(const SceneFrame& f, Vec3 world) {
    const Vec2 p = project(f.camera, world);
    const auto px = capture().pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return px[0] + px[1] + px[2];
  }
};

// Every kind of caster darkens the floor behind the crate and leaves the floor beside it lit;
// the same light unmarked, or with shadows switched off for the frame, shadows nothing.
TEST_F(ShadowMapsTest, EachKindOfLightShadowsTheFloorBehindTheCrate) {
  LocalLight point;
  point.kind = LightKind::Point;
  point.position = {-2.5f, 2, 0};
  point.range = 12;
  point.intensity = 2;
  LocalLight spot = point;
  spot.kind = LightKind::Spot;
  spot.direction = Vec3{2.5f, -2, 0}.normalized();
  spot.spotAngle = 90;
  spot.innerSpotAngle = 80;
  DirectionalLight sun{true, Vec3{1, -1, 0}.normalized(), {1, 1, 1, 1}, 1.5f, true};
  struct Case {
    const char* what;
    const LocalLight* local;
    bool sun;
    Vec3 behind;  // in the crate's shadow
    Vec3 beside;  // as far from the light, in the open
  };
  const Case cases[] = {
      {"point", &point, false, {1.2f, 0, 0}, {0.2f, 0, 1.6f}},
      {"spot", &spot, false, {1.2f, 0, 0}, {0.2f, 0, 1.6f}},
      {"sun", nullptr, true, {1.0f, 0, 0}, {1.0f, 0, 2}},
  };
  for (const Case& c : cases) {
    for (bool marked : {true, false})
      for (bool on : {true, false}) {
        SceneFrame f = crateOnTheFloor();
        f.shadows = on;
        if (c.local) {
          f.lights = {*c.local};
          f.lights[0].castsShadow = marked;
        } else {
          f.sun = sun;
          f.sun.castsShadow = marked;
        }
        const RenderStats stats = renderer.render(f, kWidth, kHeight);
        const int behind = brightnessAt(f, c.behind), beside = brightnessAt(f, c.beside);
        EXPECT_GT(beside, 120) << c.what;
        if (marked && on) {
          EXPECT_LT(behind, beside / 3) << c.what;
          EXPECT_GT(stats.shadowDrawCalls, 0) << c.what;
        } else {
          EXPECT_GT(behind, beside * 2 / 3) << c.what << (marked ? ", shadows off" : ", not a caster");
          EXPECT_EQ(stats.shadowDrawCalls, 0) << c.what;
        }
      }
  }
}

// A point light's cube covers every side: crates to its north, south, east and west each
// throw their shadow away from it onto the floor below it.
TEST_F(ShadowMapsTest, APointLightShadowsInEveryDirection) {
  SceneFrame f = crateOnTheFloor();
  f.items.resize(1);
  const Vec3 sides[] = {{2, 0, 0}, {-2, 0, 0}, {0, 0, 2}, {0, 0, -2}};
  for (Vec3 s : sides) f.items.push_back(box(s + Vec3{0, 0.5f, 0}, {0.6f, 1, 0.6f}, Color::bytes(160, 160, 160)));
  LocalLight lamp;
  lamp.position = {0, 1.2f, 0};
  lamp.range = 12;
  lamp.intensity = 2;
  lamp.castsShadow = true;
  f.lights = {lamp};
  renderer.render(f, kWidth, kHeight);
  for (Vec3 s : sides) {
    const Vec3 behind = s * 1.6f, beside = s * 1.3f + Vec3{s.z, 0, s.x};
    EXPECT_LT(brightnessAt(f, behind), brightnessAt(f, beside) / 3) << s.x << "," << s.z;
  }
}

// Glowing surfaces cast no shadow: the bulb round a lamp must not black out its room.
TEST_F(ShadowMapsTest, AGlowingBulbRoundItsLightCastsNoShadow) {
  SceneFrame f = crateOnTheFloor();
  LocalLight lamp;
  lamp.position = {-2.5f, 2, 0};
  lamp.range = 12;
  lamp.intensity = 2;
  lamp.castsShadow = true;
  f.lights = {lamp};
  f.items.push_back(box(lamp.position, {0.3f, 0.3f, 0.3f}, {1, 1, 1, 1}, {1, 0.8f, 0.5f, 1}));
  renderer.render(f, kWidth, kHeight);
  EXPECT_GT(brightnessAt(f, {0.2f, 0, 1.6f}), 120);
}

// The one shadowed lamp is the one lighting what the camera sees: a nearer lamp behind a
// wall (a porch lamp seen from the hall) gives way to the hall's own lamp; with no wall, or a
// wall before each lamp, the nearest by its reach is chosen.
TEST_F(ShadowMapsTest, TheShadowedLampIsOneTheCameraSees) {
  LocalLight porch;
  porch.position = {0, 2, -3};
  porch.range = 10;
  porch.intensity = 2;
  porch.castsShadow = true;
  LocalLight hall = porch;
  hall.position = {0, 2.4f, 6};
  hall.range = 8;
  const DrawItem porchWall = box({0, 1.5f, -1.5f}, {10, 3, 0.2f}, Color::bytes(160, 160, 160));
  const DrawItem hallWall = box({0, 1.5f, 3}, {10, 3, 0.2f}, Color::bytes(160, 160, 160));
  const DrawItem floor = box({0, -0.5f, 0}, {12, 1, 20}, Color::bytes(160, 160, 160));
  // The porch lamp's fitting: its box holds the light and hides nothing.
  const DrawItem fitting = box(porch.position, {0.4f, 0.4f, 0.4f}, Color::bytes(60, 60, 60));
  struct Case {
    const char* what;
    std::vector<DrawItem> items;
    int shadowed;  // 0 porch, 1 hall
  };
  const Case cases[] = {
      {"open floor", {floor, fitting}, 0},
      {"a wall before the porch", {floor, fitting, porchWall}, 1},
      {"a wall before the hall", {floor, fitting, hallWall}, 0},
      {"a wall before each", {floor, fitting, porchWall, hallWall}, 0},
  };
  for (const Case& c : cases) {
    SceneFrame f;
    f.camera = lookAt({0, 1.6f, 0}, {0, 1.6f, 5});
    f.shadows = true;
    f.items = c.items;
    f.lights = {porch, hall};
    EXPECT_EQ(renderer.render(f, kWidth, kHeight).shadowedLight, c.shadowed) << c.what;
  }
}

}  // namespace

// A map is kept while its light and the casters in its view stay put, and drawn again, with
// the shadow where it now falls, as soon as a caster or the light moves.
TEST_F(ShadowMapsTest, AMapIsDrawnAgainOnlyWhenACasterOrItsLightMoves) {
  LocalLight lamp;
  lamp.position = {-2.5f, 2, 0};
  lamp.range = 12;
  lamp.intensity = 2;
  lamp.castsShadow = true;
  struct Case {
    const char* what;
    Vec3 crate;     // where the crate stands this frame
    Vec3 lampAt;
    bool redrawn;
    Vec3 behind;    // in the crate's shadow this frame
    Vec3 beside;    // as far from the lamp, in the open
  };
  const Case frames[] = {
      {"first frame", {0, 0.5f, 0}, lamp.position, true, {1.2f, 0, 0}, {0.2f, 0, 1.6f}},
      {"nothing moved", {0, 0.5f, 0}, lamp.position, false, {1.2f, 0, 0}, {0.2f, 0, 1.6f}},
      {"crate moved", {0, 0.5f, 1.6f}, lamp.position, true, {1.2f, 0, 1.6f}, {1.2f, 0, 0}},
      {"lamp moved", {0, 0.5f, 1.6f}, {-2.5f, 2, 1.6f}, true, {1.2f, 0, 1.6f}, {1.2f, 0, -1.6f}},
  };
  for (const Case& c : frames) {
    SceneFrame f = crateOnTheFloor();
    f.items[1] = box(c.crate, {1, 1, 1}, Color::bytes(160, 160, 160));
    f.lights = {lamp};
    f.lights[0].position = c.lampAt;
    const RenderStats stats = renderer.render(f, kWidth, kHeight);
    EXPECT_EQ(stats.shadowDrawCalls > 0, c.redrawn) << c.what;
    EXPECT_LT(brightnessAt(f, c.behind), brightnessAt(f, c.beside) / 3) << c.what;
  }
}
