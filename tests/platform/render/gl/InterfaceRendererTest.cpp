/*
 * Tests the interface renderer directly, without a scene: quads and laid-out text are queued by
 * hand and the resulting pixels compared. Each test passes drawn() a callable that queues shapes;
 * drawn() runs it between begin and end, since the batches are closed and counted by end, and then
 * captures the frame. Positions are in pixels with y upwards, so screenPixel can be given the same
 * coordinates as the shapes.
 */
#include <GL/glew.h>

#include "platform/render/gl/InterfaceRenderer.h"
#include "platform/render/gl/OffscreenGl.h"
#include "platform/render/gl/Texture.h"

using namespace platform;
using namespace platform::gl;

namespace {

class InterfaceRendererTest : public testing_support::OffscreenGl {
 protected:
  // Static, so the fonts are set up once and shared by the tests, and first called from ui's
  // initializer, after the base class has opened the GL context.
  static FontSet& fonts() {
    static FontSet set;
    return set;
  }

  // Clears to black, draws what `draw` queues, and reads the picture back.
  template <class F>
  Picture drawn(F&& draw, int* calls = nullptr) {
    glClearBlack();
    ui.begin(kWidth, kHeight);
    draw();
    // end() returns the number of draw calls, which the batching test compares.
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
  // The samples below lie one pixel inside a corner or about two pixels outside an edge, so
  // rounding at the border cannot decide them.
  InterfaceQuad q = InterfaceQuad::between({40, 30}, {120, 90});
  q.color = Color::bytes(0, 200, 100);
  Picture shot = drawn([&] { ui.drawQuad(q); });
  EXPECT_EQ(screenPixel(shot, 80, 60), (std::array<std::uint8_t, 4>{0, 200, 100, 255}));
  EXPECT_EQ(screenPixel(shot, 41, 31)[1], 200);
  EXPECT_EQ(screenPixel(shot, 38, 60)[1], 0);
  EXPECT_EQ(screenPixel(shot, 80, 92)[1], 0);
  EXPECT_EQ(screenPixel(shot, 80, 28)[1], 0);
}

TEST_F(InterfaceRendererTest, TurnedQuadFollowsItsCorners) {
  // A diamond around (160, 120).
  InterfaceQuad q;
  // Corners go round the shape: bottom, left, top, right. A point is inside when its x and y
  // distances from the centre add up to less than 60: (160, 170) gives 50, (110, 70) gives 100.
  q.corners = {Vec2{160, 60}, Vec2{100, 120}, Vec2{160, 180}, Vec2{220, 120}};
  q.color = {1, 1, 1, 1};
  Picture shot = drawn([&] { ui.drawQuad(q); });
  EXPECT_EQ(screenPixel(shot, 160, 120)[0], 255);
  EXPECT_EQ(screenPixel(shot, 160, 170)[0], 255);
  EXPECT_EQ(screenPixel(shot, 110, 70)[0], 0);  // the corners of the bounding box stay empty
  EXPECT_EQ(screenPixel(shot, 210, 170)[0], 0);
}

TEST_F(InterfaceRendererTest, GroupAlphaFadesTheQuad) {
  InterfaceQuad q = InterfaceQuad::between({0, 0}, {100, 100});
  q.color = {1, 1, 1, 1};
  // The group's alpha multiplies the quad's own: 1 * 0.5 over black gives about 128.
  Picture shot = drawn([&] { ui.drawQuad(q, 0.5f); });
  EXPECT_NEAR(screenPixel(shot, 50, 50)[0], 128, 2);
  shot = drawn([&] { ui.drawQuad(q, 0.0f); });
  EXPECT_EQ(screenPixel(shot, 50, 50)[0], 0);
}

TEST_F(InterfaceRendererTest, FillAmountCutsTheImage) {
  InterfaceQuad q = InterfaceQuad::between({100, 40}, {200, 140});
  q.color = {1, 0, 0, 1};
  // Filled from the left, x 100 to 150.
  q.fill = {FillMethod::Horizontal, 0.5f, 0, true};
  Picture bar = drawn([&] { ui.drawQuad(q); });
  EXPECT_EQ(screenPixel(bar, 120, 90)[0], 255);
  EXPECT_EQ(screenPixel(bar, 180, 90)[0], 0);
  // Origin 1 starts at the top, so a quarter of the height covers y 115 to 140.
  q.fill = {FillMethod::Vertical, 0.25f, 1, true};
  Picture fromTop = drawn([&] { ui.drawQuad(q); });
  EXPECT_EQ(screenPixel(fromTop, 150, 130)[0], 255);
  EXPECT_EQ(screenPixel(fromTop, 150, 100)[0], 0);
  // Half a turn clockwise from the top fills the right half.
  q.fill = {FillMethod::Radial360, 0.5f, 2, true};
  Picture ring = drawn([&] { ui.drawQuad(q); });
  // The centre is (150, 90); one sample is taken in each quarter, right side first.
  EXPECT_EQ(screenPixel(ring, 180, 60)[0], 255);
  EXPECT_EQ(screenPixel(ring, 180, 120)[0], 255);
  EXPECT_EQ(screenPixel(ring, 120, 60)[0], 0);
  EXPECT_EQ(screenPixel(ring, 120, 120)[0], 0);
}

TEST_F(InterfaceRendererTest, SpriteTextureIsTintedAndKeepsItsOrientation) {
  // Two rows, top white, bottom black.
  const std::uint8_t pixels[] = {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  // Rows are given from the top down while screen y runs upwards, so the white row must show near
  // y = 95 and the black one near y = 5.
  Texture sprite(2, 2, TextureFormat::Rgba, pixels);
  InterfaceQuad q = InterfaceQuad::between({0, 0}, {100, 100});
  q.color = {1, 1, 0, 1};
  // The quad holds a plain pointer; the texture has to live until the frame is drawn.
  q.texture = &sprite;
  Picture shot = drawn([&] { ui.drawQuad(q); });
  EXPECT_EQ(screenPixel(shot, 50, 95), (std::array<std::uint8_t, 4>{255, 255, 0, 255}));
  EXPECT_EQ(screenPixel(shot, 50, 5), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST_F(InterfaceRendererTest, TextAndImagesBatchByTexture) {
  TextLayout text = layoutText(fonts(), parseRichText("<color=#ffcc00>Exit</color>", TextStyle{}), {});
  InterfaceQuad a = InterfaceQuad::between({0, 100}, {10, 110});
  InterfaceQuad b = InterfaceQuad::between({20, 100}, {30, 110});
  int calls = 0;
  // Top-left corners at (50, 190) and (50, 160).
  Picture shot = drawn(
      [&] {
        // The two quads share a batch and so do the two texts. The repeated quad cannot join the
        // first batch, because it has to be painted after the text, so it costs a third call.
        ui.drawQuad(a);
        ui.drawQuad(b);
        ui.drawText(text, {{50, 190}});
        ui.drawText(text, {{50, 160}});
        ui.drawQuad(a);
      },
      &calls);
  EXPECT_EQ(calls, 3);  // quads, both texts, the last quad
  // Counts pixels near the text's colour (255, 204, 0) in its box, which hangs down from top
  // because the placement names the upper-left corner.
  auto colouredIn = [&](int top) {
    int n = 0;
    for (int y = top - static_cast<int>(text.height); y < top; ++y)
      for (int x = 50; x < 50 + static_cast<int>(text.width); ++x) {
        auto p = screenPixel(shot, x, y);
        n += p[0] > 200 && p[1] > 150 && p[2] < 40;
      }
    return n;
  };
  EXPECT_GT(colouredIn(190), 20);
  EXPECT_GT(colouredIn(160), 20);
}

TEST_F(InterfaceRendererTest, TextFollowsItsPlacement) {
  TextStyle style;
  style.size = 30;
  // Upright strokes without tags, handed over as a ready-made run instead of going through
  // parseRichText.
  TextLayout text = layoutText(fonts(), {{"IIII", style}}, {});
  // Turned a quarter to the left: the text runs upwards from (100, 40).
  Picture shot = drawn([&] { ui.drawText(text, {{100, 40}, {0, 1}, {1, 0}}); });
  auto lit = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += screenPixel(shot, x, y)[0] > 128;
    return n;
  };
  // The placement's second vector is the direction of reading and the third the way down the
  // lines. Turned like this, the text's width runs along y and its height along x, so the two swap
  // in the box.
  EXPECT_GT(lit(100, 40, 100 + static_cast<int>(text.height), 40 + static_cast<int>(text.width)), 50);
  // Nothing may be drawn past the end of the text, which is now its upper end, with two pixels of
  // slack.
  EXPECT_EQ(lit(100, 40 + static_cast<int>(text.width) + 2, 140, kHeight), 0);
  EXPECT_EQ(lit(0, 0, 98, kHeight), 0);
}

}  // namespace
