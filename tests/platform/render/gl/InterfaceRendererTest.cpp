#include <GL/glew.h>

#include "platform/render/gl/InterfaceRenderer.h"
#include "platform/render/gl/OffscreenGl.h"
#include "platform/render/gl/Texture.h"

using namespace platform;
using namespace platform::gl;

namespace {

class InterfaceRendererTest : public testing_support::OffscreenGl {
 protected:
  static FontSet& fonts() {
    static FontSet set;
    return set;
  }

  // Clears to black, draws what `draw` queues, and reads the picture back.
  template <class F>
  Screenshot drawn(F&& draw, int* calls = nullptr) {
    glClearBlack();
    ui.begin(kWidth, kHeight);
    draw();
    const int n = ui.end();
    if (calls) *calls = n;
    return capture();
  }

  static void glClearBlack() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  InterfaceRenderer ui{fonts()};
};

TEST_F(InterfaceRendererTest, QuadCoversItsRectangleInItsColour) {
  InterfaceQuad q;
  q.min = {40, 30};
  q.max = {120, 90};
  q.color = Color::bytes(0, 200, 100);
  Screenshot shot = drawn([&] { ui.drawQuad(q); });
  EXPECT_EQ(shot.pixel(80, 60), (std::array<std::uint8_t, 4>{0, 200, 100, 255}));
  EXPECT_EQ(shot.pixel(41, 31)[1], 200);
  EXPECT_EQ(shot.pixel(38, 60)[1], 0);
  EXPECT_EQ(shot.pixel(80, 92)[1], 0);
}

TEST_F(InterfaceRendererTest, GroupAlphaFadesTheQuad) {
  InterfaceQuad q;
  q.min = {0, 0};
  q.max = {100, 100};
  q.color = {1, 1, 1, 1};
  Screenshot shot = drawn([&] { ui.drawQuad(q, 0.5f); });
  EXPECT_NEAR(shot.pixel(50, 50)[0], 128, 2);
  shot = drawn([&] { ui.drawQuad(q, 0.0f); });
  EXPECT_EQ(shot.pixel(50, 50)[0], 0);
}

TEST_F(InterfaceRendererTest, FillAmountCutsTheImage) {
  InterfaceQuad q;
  q.min = {100, 40};
  q.max = {200, 140};
  q.color = {1, 0, 0, 1};
  q.fill = {FillMethod::Horizontal, 0.5f, 0, true};
  Screenshot bar = drawn([&] { ui.drawQuad(q); });
  EXPECT_EQ(bar.pixel(120, 90)[0], 255);
  EXPECT_EQ(bar.pixel(180, 90)[0], 0);
  // Half a turn clockwise from the top fills the right half.
  q.fill = {FillMethod::Radial360, 0.5f, 2, true};
  Screenshot ring = drawn([&] { ui.drawQuad(q); });
  EXPECT_EQ(ring.pixel(180, 60)[0], 255);
  EXPECT_EQ(ring.pixel(180, 120)[0], 255);
  EXPECT_EQ(ring.pixel(120, 60)[0], 0);
  EXPECT_EQ(ring.pixel(120, 120)[0], 0);
}

TEST_F(InterfaceRendererTest, SpriteTextureIsTintedAndKeepsItsOrientation) {
  // Two rows, top white, bottom black.
  const std::uint8_t pixels[] = {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  Texture sprite(2, 2, TextureFormat::Rgba, pixels);
  InterfaceQuad q;
  q.min = {0, 0};
  q.max = {100, 100};
  q.color = {1, 1, 0, 1};
  q.texture = &sprite;
  Screenshot shot = drawn([&] { ui.drawQuad(q); });
  EXPECT_EQ(shot.pixel(50, 5), (std::array<std::uint8_t, 4>{255, 255, 0, 255}));
  EXPECT_EQ(shot.pixel(50, 95), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST_F(InterfaceRendererTest, TextAndImagesBatchByTexture) {
  TextLayout text = layoutText(fonts(), parseRichText("<color=#ffcc00>Exit</color>", TextStyle{}), {});
  InterfaceQuad a, b;
  a.min = {0, 100};
  a.max = {10, 110};
  b.min = {20, 100};
  b.max = {30, 110};
  int calls = 0;
  Screenshot shot = drawn(
      [&] {
        ui.drawQuad(a);
        ui.drawQuad(b);
        ui.drawText(text, {50, 50});
        ui.drawText(text, {50, 80});
        ui.drawQuad(a);
      },
      &calls);
  EXPECT_EQ(calls, 3);  // quads, both texts, the last quad
  int coloured = 0;
  for (int y = 50; y < 50 + static_cast<int>(text.height); ++y)
    for (int x = 50; x < 50 + static_cast<int>(text.width); ++x) {
      auto p = shot.pixel(x, y);
      coloured += p[0] > 200 && p[1] > 150 && p[2] < 40;
    }
  EXPECT_GT(coloured, 20);
}

}  // namespace
