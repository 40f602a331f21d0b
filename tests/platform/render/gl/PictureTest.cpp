#include <algorithm>
#include <set>

#include "platform/render/gl/ForwardRenderer.h"
#include "platform/render/gl/InterfaceRenderer.h"
#include "platform/render/gl/OffscreenGl.h"

using namespace platform;
using namespace platform::gl;

namespace {

class PictureTest : public testing_support::OffscreenGl {};

// A few boxes in a dark room: a white one under a warm lamp, a glowing red one in the middle,
// a blue one under a spot light, and a label with Latin and Cyrillic letters over it all.
TEST_F(PictureTest, LitBoxesAndALabel) {
  ForwardRenderer renderer;
  FontSet fonts;
  InterfaceRenderer ui(fonts);
  SceneFrame f;
  f.camera = lookAt({0, 2.5f, -6}, {0, 0.5f, 0});
  f.items = {box({0, -0.1f, 0}, {10, 0.2f, 10}, Color::bytes(120, 110, 100)),
             box({-1.8f, 0.5f, 0}, {1, 1, 1}, {1, 1, 1, 1}),
             box({0, 0.5f, 0}, {1, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}),
             box({1.8f, 0.5f, 0}, {1, 1, 1}, Color::bytes(60, 90, 255))};
  LocalLight lamp;
  lamp.position = {-1.8f, 1.8f, -1.2f};
  lamp.color = Color::bytes(255, 200, 140);
  lamp.intensity = 3;
  lamp.range = 6;
  LocalLight spot;
  spot.kind = LightKind::Spot;
  spot.position = {1.8f, 3, 0};
  spot.direction = {0, -1, 0};
  spot.intensity = 4;
  spot.range = 6;
  spot.spotAngle = 50;
  f.lights = {lamp, spot};
  RenderStats stats = renderer.render(f, kWidth, kHeight);

  ui.begin(kWidth, kHeight);
  TextStyle style;
  style.size = 22;
  TextLayout label = layoutText(fonts, parseRichText("<b>Grimhold</b> \xD0\x94\xD0\xBE\xD0\xBC", style), {});
  const Vec2 labelAt{10, 8};  // from the top-left, as the picture's rows run
  ui.drawText(label, {{labelAt.x, kHeight - labelAt.y}});
  ui.end();
  Picture shot = capture();

  EXPECT_EQ(stats.itemsDrawn, 4);
  // Not blank: many distinct colours.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < kHeight; y += 2)
    for (int x = 0; x < kWidth; x += 2) {
      auto p = shot.pixel(x, y);
      colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
    }
  EXPECT_GT(colours.size(), 50u);

  // The glowing box shows its own colour whatever the light.
  const Vec2 red = project(f.camera, {0, 0.5f, -0.5f});
  auto centre = shot.pixel(static_cast<int>(red.x), static_cast<int>(red.y));
  EXPECT_GT(centre[0], 240);
  EXPECT_LT(centre[1], 16);
  EXPECT_LT(centre[2], 16);

  // The lamp-lit white box is warm and much brighter than the unlit floor far behind.
  const Vec2 white = project(f.camera, {-1.8f, 0.6f, -0.5f});
  auto lit = shot.pixel(static_cast<int>(white.x), static_cast<int>(white.y));
  EXPECT_GT(lit[0], 120);
  EXPECT_GT(lit[0], lit[2]);
  const Vec2 far = project(f.camera, {-4.5f, 0, 4.5f});
  auto dark = shot.pixel(static_cast<int>(far.x), static_cast<int>(far.y));
  EXPECT_LT(dark[0] + dark[1] + dark[2], lit[0] + lit[1] + lit[2] - 150);

  // The blue box under the spot light is blue.
  const Vec2 blue = project(f.camera, {1.8f, 1.0f, 0});
  auto top = shot.pixel(static_cast<int>(blue.x), static_cast<int>(blue.y));
  EXPECT_GT(top[2], top[0] + 40);

  // The label's letters are drawn where it was laid out, and nowhere to its right.
  auto bright = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto p = shot.pixel(x, y);
        n += p[0] > 200 && p[1] > 200 && p[2] > 200;
      }
    return n;
  };
  const int labelRight = static_cast<int>(labelAt.x + label.width), labelBottom = static_cast<int>(labelAt.y + label.height);
  EXPECT_GT(bright(static_cast<int>(labelAt.x), static_cast<int>(labelAt.y), labelRight, labelBottom), 150);
  EXPECT_EQ(bright(labelRight + 4, 0, kWidth, labelBottom), 0);
}

}  // namespace
