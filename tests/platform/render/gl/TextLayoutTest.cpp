/*
 * Checks how styled runs become placed glyphs, from the font files up to the atlas that holds
 * glyph bitmaps. Most cases pass runs and a box to layoutText() and then compare line counts,
 * measured sizes and glyph edges. Real fonts are used, so the checks rest on relations and
 * tolerances instead of exact glyph positions. The atlas cases use small pages and plain bitmaps,
 * so that the number of glyphs per page can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/render/gl/TextLayout.h"

using namespace platform;
using namespace platform::gl;

namespace {

// The fonts are shared: reading four faces for every case would only slow the suite.
class TextLayoutTest : public ::testing::Test {
 protected:
  static FontSet& fonts() {
    static FontSet set;
    return set;
  }

  static std::vector<TextRun> plain(const std::string& text, float size = 20.0f) {
    TextStyle s;
    s.size = size;
    return {{text, s}};
  }

  // Starts far to the right of real glyphs, so a layout without glyphs would give 1e9. The caller
  // asserts that there are glyphs first.
  static float leftmost(const TextLayout& t) {
    float x = 1e9f;
    for (auto& g : t.glyphs) x = std::min(x, g.x0);
    return x;
  }
  static float rightmost(const TextLayout& t) {
    float x = -1e9f;
    for (auto& g : t.glyphs) x = std::max(x, g.x1);
    return x;
  }
};

TEST_F(TextLayoutTest, CoversLatinAndCyrillic) {
  for (char32_t cp : {U'A', U'z', U'Я', U'ж', U'Ё', U'№'}) EXPECT_TRUE(fonts().covers(cp)) << static_cast<int>(cp);
  auto t = layoutText(fonts(), plain("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"), {});  // "Привет"
  // Twelve bytes, two for each letter, must give six glyphs: text is counted in characters, not
  // bytes.
  EXPECT_EQ(t.glyphs.size(), 6u);
  EXPECT_GT(t.width, 40.0f);
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    float share;  // of the spare room left of and above the text
  };
  const float w = 400, h = 200;
  const Case cases[] = {{HorizontalAlign::Left, VerticalAlign::Top, 0.0f},
                        {HorizontalAlign::Center, VerticalAlign::Middle, 0.5f},
                        {HorizontalAlign::Right, VerticalAlign::Bottom, 1.0f}};
  for (const Case& c : cases) {
    auto t = layoutText(fonts(), plain("Kitchen"), TextBox{w, h, c.h, c.v});
    ASSERT_FALSE(t.glyphs.empty());
    // With a text 60 wide in the box of 400, the spare room is 340, so the left edge is expected
    // at 0, 170 and 340 for shares 0, 0.5 and 1.
    const float textLeft = (w - t.width) * c.share, textTop = (h - t.height) * c.share;
    // Compares middles, as the ink of the first and last letters need not reach the edges of the
    // measured width. The 3 pixels allow for uneven gaps at the two ends.
    EXPECT_NEAR((leftmost(t) + rightmost(t)) / 2, textLeft + t.width / 2, 3.0f) << c.share;
    for (auto& g : t.glyphs) {
      EXPECT_GE(g.y0, textTop - 1.0f) << c.share;
      EXPECT_LE(g.y1, textTop + t.height + 1.0f) << c.share;
    }
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesInsideTheWidth) {
  // A height of 0 does not limit the number of lines: the text still wraps onto three or more.
  TextBox box{120, 0};
  auto t = layoutText(fonts(), plain("the cellar door is locked from inside"), box);
  EXPECT_GE(t.lines, 3);
  EXPECT_LE(t.width, 120.0f);
  EXPECT_LE(rightmost(t), 121.0f);
  // The last field turns wrapping off, so the same width of 120 no longer breaks the line.
  auto unwrapped = layoutText(fonts(), plain("the cellar door is locked from inside"), TextBox{120, 0, {}, {}, false});
  EXPECT_EQ(unwrapped.lines, 1);
}

TEST_F(TextLayoutTest, CutsAWordLongerThanTheBox) {
  // There is no space to break at, so the word itself has to be split to stay within 60.
  auto t = layoutText(fonts(), plain("Antidisestablishmentarianism"), TextBox{60, 0});
  EXPECT_GT(t.lines, 1);
  EXPECT_LE(rightmost(t), 61.0f);
}

TEST_F(TextLayoutTest, NewLinesAndSizesSetLineHeights) {
  auto one = layoutText(fonts(), plain("a"), {});
  auto two = layoutText(fonts(), plain("a\nb"), {});
  // The empty line between the two breaks counts as a line and takes full height.
  auto blank = layoutText(fonts(), plain("a\n\nb"), {});
  EXPECT_EQ(two.lines, 2);
  EXPECT_NEAR(two.height, 2 * one.height, 1.0f);
  EXPECT_EQ(blank.lines, 3);
  EXPECT_NEAR(blank.height, 3 * one.height, 1.0f);
  // The tallest run sets the height of its line: size 40 beside size 20 gives twice the height of
  // a line at 20.
  auto big = layoutText(fonts(), parseRichText("a<size=40>B</size>", TextStyle{false, false, {}, 20}), {});
  EXPECT_NEAR(big.height, 2 * one.height, 2.0f);
}

TEST_F(TextLayoutTest, StylesUseTheirOwnFaces) {
  TextStyle regular, bold;
  regular.size = bold.size = 24;
  bold.bold = true;
  auto r = layoutText(fonts(), {{"Wardrobe", regular}}, {});
  auto b = layoutText(fonts(), {{"Wardrobe", bold}}, {});
  EXPECT_GT(b.width, r.width);
  EXPECT_EQ(fontStyleOf(TextStyle{true, true}), FontStyle::BoldItalic);
}

TEST_F(TextLayoutTest, GlyphsCarryTheirRunColour) {
  auto t = layoutText(fonts(), parseRichText("a<color=red>b</color>", TextStyle{}), {});
  ASSERT_EQ(t.glyphs.size(), 2u);
  // The first letter lies outside the tag and keeps the default style's colour, opaque white.
  EXPECT_EQ(t.glyphs[0].color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(t.glyphs[1].color, Color::bytes(255, 0, 0));
}

TEST_F(TextLayoutTest, EmptyTextHasOneLineAndNoGlyphs) {
  auto t = layoutText(fonts(), {}, TextBox{100, 50, HorizontalAlign::Center, VerticalAlign::Middle});
  EXPECT_TRUE(t.glyphs.empty());
  // No runs at all still count as one line, though a line of no width.
  EXPECT_EQ(t.lines, 1);
  EXPECT_EQ(t.width, 0.0f);
}

TEST(FontSetTest, MissingFontFolderNamesTheFile) {
  try {
    FontSet fonts("/nonexistent/fonts");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << e.what();
  }
}

TEST(FontSetTest, MissingStyleIsMadeFromTheRegularFace) {
  auto folder = std::filesystem::temp_directory_path() / "grimhold-font-test";
  std::filesystem::create_directories(folder);
  // Only the regular face is put in the folder, so bold has to be derived from it, and must still
  // come out wider.
  std::filesystem::copy_file(kSystemFontFolder / "DejaVuSans.ttf", folder / "DejaVuSans.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  {
    // The inner block ends the font set's life before its folder is removed.
    FontSet fonts(folder);
    TextStyle regular, bold;
    bold.bold = true;
    auto r = layoutText(fonts, {{"Mmm", regular}}, {});
    auto b = layoutText(fonts, {{"Mmm", bold}}, {});
    EXPECT_GT(b.width, r.width);
  }
  std::filesystem::remove_all(folder);
}

TEST(GlyphAtlasTest, PacksWithoutOverlapAndOpensNewPages) {
  // A page 64 wide takes at most three 20-pixel glyphs a row and three rows, nine in all, so
  // twelve glyphs need a second page.
  GlyphAtlas atlas(64);
  std::vector<std::uint8_t> bitmap(20 * 20, 255);
  std::vector<AtlasRegion> placed;
  for (int i = 0; i < 12; ++i) {
    auto r = atlas.add(20, 20, bitmap.data(), 20);
    ASSERT_TRUE(r.has_value()) << i;
    placed.push_back(*r);
  }
  EXPECT_GT(atlas.pageCount(), 1);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const AtlasRegion& a = placed[i];
    EXPECT_LE(a.x + a.width, 64);
    EXPECT_LE(a.y + a.height, 64);
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const AtlasRegion& b = placed[j];
      // Regions may touch edge to edge: one from x = 0 with width 20 and one at x = 20 are apart.
      // Regions on different pages never clash.
      const bool apart = a.page != b.page || a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  // Pages are stored row by row with one byte per pixel, so the pixel at (x, y) is at y * 64 + x.
  EXPECT_EQ(atlas.pixels(placed[0].page)[static_cast<std::size_t>(placed[0].y * 64 + placed[0].x)], 255);
  // A glyph wider than a page can fit on none, and one without width has nothing to place; both
  // give no region.
  EXPECT_FALSE(atlas.add(70, 10, bitmap.data(), 70).has_value());
  EXPECT_FALSE(atlas.add(0, 10, bitmap.data(), 0).has_value());
}

TEST(GlyphAtlasTest, RefusesGlyphsOnceEveryPageIsFull) {
  // Two 14-pixel glyphs cannot share a page of 16, so each add fills one page and the loop uses up
  // exactly kMaxPages.
  GlyphAtlas atlas(16);
  std::vector<std::uint8_t> bitmap(14 * 14, 1);
  for (int i = 0; i < GlyphAtlas::kMaxPages; ++i) ASSERT_TRUE(atlas.add(14, 14, bitmap.data(), 14).has_value());
  EXPECT_FALSE(atlas.add(14, 14, bitmap.data(), 14).has_value());
  EXPECT_EQ(atlas.pageCount(), GlyphAtlas::kMaxPages);
}

}  // namespace
