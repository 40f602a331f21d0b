/*
 * Checks, pixel by pixel, how widgets in a scene's canvas end up on screen. Each test builds
 * widgets under the fixture's canvas, sets component fields and calls drawn(), which lets the
 * drawer queue the scene between the renderer's begin and end and then reads the picture back. The
 * components live on between frames, so a test can change one field and draw again to see what
 * that change does by itself. The last two tests also look at the renderer's kept layouts, and the
 * last one at the engine's log.
 */
#include <GL/glew.h>

#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/InterfaceDrawer.h"
#include "platform/render/gl/OffscreenGl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLabel.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// A canvas on a 320x240 screen: one canvas unit is 1/6 of a pixel (1920 / 320).
class InterfaceDrawerTest : public testing_support::OffscreenGl {
 protected:
  static constexpr float kUnitsPerPixel = 1920.0f / kWidth;

  // Declared before canvas, whose initializer already asks this engine for its scene.
  testing_support::TestEngine t;
  // One set serves all the tests of the fixture. It is built on the first call, from renderer's
  // initializer, when the base class has already opened the GL window.
  gl::FontSet& fonts() {
    static gl::FontSet set;
    return set;
  }
  gl::SpriteTextures sprites;
  gl::InterfaceRenderer renderer{fonts()};
  // Must stay below renderer and sprites: members are built in declaration order, and the drawer
  // is given both.
  gl::InterfaceDrawer drawer{renderer, sprites};
  SceneObject& canvas = t->scene().createObject("Canvas");

  InterfaceDrawerTest() {
    // The screen size is global state; it has to match the offscreen window, or the six units per
    // pixel used by widget() would not hold.
    Screen::current().setSize(kWidth, kHeight);
    canvas.addComponent<Canvas>();
  }

  // A widget over the given screen pixels (from the bottom-left).
  SceneObject& widget(const std::string& name, Vec2 min, Vec2 max, SceneObject* parent = nullptr) {
    SceneObject& o = t->scene().createObject(name, parent ? parent : &canvas);
    auto& r = o.addComponent<RectTransform>();
    // With anchors and pivot at the lower-left corner, anchoredPosition is the distance between
    // the two lower-left corners and sizeDelta is the whole size. Under a parent other than the
    // canvas, the pixels count from that parent's corner.
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    // For {20, 20} to {120, 40} this gives position (120, 120) and size (600, 120) in canvas
    // units.
    r.anchoredPosition = min * kUnitsPerPixel;
    r.sizeDelta = (max - min) * kUnitsPerPixel;
    return o;
  }

  // Draws one frame of the scene as it stands now; earlier pictures don't change, so a test calls
  // this again after each edit.
  gl::Picture drawn() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.begin(kWidth, kHeight);
    drawer.queue();
    renderer.end();
    return capture();
  }

  // Counts by the red channel alone, with max left out of the range, so neighbouring areas share
  // no pixels.
  int litPixels(const gl::Picture& shot, Vec2 min, Vec2 max) {
    int n = 0;
    for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
      for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) n += screenPixel(shot, x, y)[0] > 100;
    return n;
  }
};

TEST_F(InterfaceDrawerTest, ImagesShowTheirColourAndFill) {
  Image& bar = widget("Bar", {20, 20}, {120, 40}).addComponent<Image>();
  bar.color = Color::bytes(200, 100, 0);
  bar.fillMethod = FillMethod::Horizontal;
  // The bar spans x 20 to 120, so half of it ends at 70: x = 40 is filled and x = 100 is still
  // background.
  bar.fillAmount = 0.5f;
  gl::Picture shot = drawn();
  EXPECT_EQ(screenPixel(shot, 40, 30), (std::array<std::uint8_t, 4>{200, 100, 0, 255}));
  EXPECT_EQ(screenPixel(shot, 100, 30)[0], 0);
  // fillAmount stays at 0.5 here; without a fill method it must have no effect.
  bar.fillMethod = FillMethod::None;
  EXPECT_EQ(screenPixel(drawn(), 100, 30)[0], 200);
  // A sprite's colours are screen values, shown as stored.
  bar.color = {1, 1, 1, 1};
  // A single RGBA pixel, stretched over the whole bar; the white tint leaves its bytes unchanged.
  bar.sprite = std::make_shared<Sprite>("Swatch", 1, 1, std::vector<std::uint8_t>{128, 64, 200, 255});
  EXPECT_EQ(screenPixel(drawn(), 100, 30), (std::array<std::uint8_t, 4>{128, 64, 200, 255}));
}

TEST_F(InterfaceDrawerTest, CanvasGroupsFadeAndButtonsTint) {
  SceneObject& panel = widget("Panel", {0, 0}, {320, 240});
  CanvasGroup& group = panel.addComponent<CanvasGroup>();
  // A child of the panel, so the group's alpha has to reach it through the hierarchy.
  SceneObject& button = widget("Button", {100, 100}, {200, 150}, &panel);
  button.addComponent<Image>().color = {1, 1, 1, 1};
  Button& b = button.addComponent<Button>();
  EXPECT_EQ(screenPixel(drawn(), 150, 125)[0], 255);
  b.interactable = false;  // disabled: greyed and half transparent
  // Over black, half alpha halves the grey: 0.78 * 0.5 * 255 is about 99.
  EXPECT_NEAR(screenPixel(drawn(), 150, 125)[0], 0.78f * 0.5f * 255, 2);
  // Enabled again first, so that the next value shows the group's fade without the button's tint.
  b.interactable = true;
  group.alpha = 0.5f;
  EXPECT_NEAR(screenPixel(drawn(), 150, 125)[0], 128, 2);
  group.alpha = 0;
  EXPECT_EQ(screenPixel(drawn(), 150, 125)[0], 0);
}

TEST_F(InterfaceDrawerTest, LabelsLayOutTheirTextInTheirRectangle) {
  SceneObject& o = widget("Label", {10, 100}, {310, 140});
  TextLabel& label = o.addComponent<TextLabel>();
  label.text = "Cellar";
  label.fontSize = 120;  // 20 pixels on this screen
  label.alignment = TextAlignment::Right;
  gl::Picture shot = drawn();
  EXPECT_GT(litPixels(shot, {200, 100}, {310, 140}), 60);
  EXPECT_EQ(litPixels(shot, {10, 100}, {180, 140}), 0);
  // The rectangle starts at y = 100; two rows of slack are left below it.
  EXPECT_EQ(litPixels(shot, {0, 0}, {320, 98}), 0);
  label.alignment = TextAlignment::Left;
  shot = drawn();
  EXPECT_GT(litPixels(shot, {10, 100}, {120, 140}), 60);
  EXPECT_EQ(litPixels(shot, {150, 100}, {310, 140}), 0);
}

TEST_F(InterfaceDrawerTest, RichLabelsColourTheirRunsAndPlainLabelsShowTags) {
  RichTextLabel& rich = widget("Rich", {10, 160}, {310, 200}).addComponent<RichTextLabel>();
  rich.text = "<color=#00ff00>go</color>";
  // 150 units are 25 pixels here.
  rich.fontSize = 150;
  rich.alignment = TextAlignment::Left;
  TextLabel& plain = widget("Plain", {10, 40}, {310, 80}).addComponent<TextLabel>();
  plain.text = "<b>x</b>";
  plain.fontSize = 150;
  plain.alignment = TextAlignment::Left;
  gl::Picture shot = drawn();
  int green = 0;
  for (int y = 160; y < 200; ++y)
    for (int x = 10; x < 100; ++x) {
      auto p = screenPixel(shot, x, y);
      // The low red limit keeps white letters out of the count: they are as bright in green but
      // also in red.
      green += p[1] > 150 && p[0] < 60;
    }
  EXPECT_GT(green, 30);
  // "<b>x</b>" written out is much wider than a bold x.
  EXPECT_GT(litPixels(shot, {60, 40}, {310, 80}), 30);
}

// A label is laid out once and again only when it changes; a button's tint and a group's
// fade are applied when drawing.
TEST_F(InterfaceDrawerTest, LabelsAreLaidOutAgainOnlyWhenTheyChange) {
  SceneObject& o = widget("Label", {10, 100}, {310, 140});
  TextLabel& label = o.addComponent<TextLabel>();
  label.text = "Cellar";
  label.fontSize = 120;
  // Sits on the label's own object, so its tint falls on the text.
  Button& button = o.addComponent<Button>();
  // Makes the first layout, so that the count read next already includes it.
  drawn();
  const int made = renderer.layouts().layoutsMade();
  // Takes the maximum because the edges of letters are blended with the background; a pixel fully
  // inside a stroke shows the true colour.
  auto brightest = [&](const gl::Picture& shot) {
    int most = 0;
    for (int y = 100; y < 140; ++y)
      for (int x = 10; x < 310; ++x) most = std::max<int>(most, screenPixel(shot, x, y)[0]);
    return most;
  };
  EXPECT_EQ(brightest(drawn()), 255);
  button.interactable = false;  // disabled: 0.78 at half alpha
  EXPECT_NEAR(brightest(drawn()), 0.78f * 0.5f * 255, 3);
  // Two more frames, one of them with a new tint, added no layout.
  EXPECT_EQ(renderer.layouts().layoutsMade(), made);
  label.text = "Attic";
  drawn();
  EXPECT_EQ(renderer.layouts().layoutsMade(), made + 1);
  // A label no longer drawn is forgotten.
  o.setActive(false);
  drawn();
  EXPECT_EQ(renderer.layouts().size(), 0u);
}

// Text past kMaxLaidOutCharacters is cut, and the label is named in the log once.
TEST_F(InterfaceDrawerTest, LongTextIsCutWithOneReport) {
  SceneObject& o = widget("Endless", {0, 0}, {320, 240});
  TextLabel& label = o.addComponent<TextLabel>();
  label.fontSize = 60;
  label.alignment = TextAlignment::TopLeft;
  // Two-byte letters, so that a cut by bytes would split them or keep too many.
  for (std::size_t i = 0; i < gl::kMaxLaidOutCharacters + 500; ++i) label.text += "\xD0\xB6";  // "ж"
  drawn();
  // The second frame shows the same long text again and must not add a second report.
  drawn();
  int reports = 0;
  for (const LogLine& line : t->log().lines())
    if (line.text.find("Canvas/Endless") != std::string::npos) {
      // The report must give the full length in characters, not the length after the cut.
      ++reports;
      EXPECT_NE(line.text.find(std::to_string(gl::kMaxLaidOutCharacters + 500)), std::string::npos) << line.text;
    }
  EXPECT_EQ(reports, 1);
  const gl::TextLayout* laidOut = renderer.layouts().find(&label);
  ASSERT_NE(laidOut, nullptr);
  // One glyph for each letter kept; a limit counted in bytes would leave half as many.
  EXPECT_EQ(laidOut->glyphs.size(), gl::kMaxLaidOutCharacters);
}

}  // namespace
