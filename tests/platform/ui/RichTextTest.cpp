/*
 * Checks how a marked-up string is cut into runs, each a piece of text with the style in force
 * over it. A table pairs every input with the exact run list expected from one base style, and a
 * single loop compares them, so a new markup rule is one more row. Markup that the parser does not
 * accept has to come out as literal text in the surrounding run, not vanish. A separate test
 * starts from a bold base, which the table rows cannot do because they share theirs.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

using namespace platform;

namespace {

// Rows state only what a tag changes: with() takes colour and size from here unless told
// otherwise.
const TextStyle kBase{false, false, Color{1, 1, 1, 1}, 20.0f};

TextStyle with(bool bold, bool italic, Color color = kBase.color, float size = kBase.size) {
  return {bold, italic, color, size};
}

const Color kRed = Color::bytes(255, 0, 0);
// Alpha 128 is 0x80, so this equals the colour written as #00ff0080 in the table.
const Color kHalfGreen = Color::bytes(0, 255, 0, 128);

struct RichCase {
  const char* name;
  std::string text;
  std::vector<TextRun> expected;
};

// Run boundaries are part of the expectation. "1 < 2 <b>x</b>" must give two runs, with no cut at
// the stray bracket, and "<b></b>" gives none, since an empty run is not reported.
const RichCase kCases[] = {
    {"plain", "Open the door", {{"Open the door", kBase}}},
    {"bold", "a <b>key</b> here", {{"a ", kBase}, {"key", with(true, false)}, {" here", kBase}}},
    {"nested bold italic", "<b>x<i>y</i></b>", {{"x", with(true, false)}, {"y", with(true, true)}}},
    {"tag names ignore case", "<B>x</b>", {{"x", with(true, false)}}},
    {"hex colour", "<color=#FF0000>red</color>", {{"red", with(false, false, kRed)}}},
    {"hex colour with alpha", "<color=#00ff0080>g</color>", {{"g", with(false, false, kHalfGreen)}}},
    {"named colour", "<color=red>r</color>", {{"r", with(false, false, kRed)}}},
    {"quoted colour", "<color=\"red\">r</color>", {{"r", with(false, false, kRed)}}},
    {"size", "<size=32>big</size> small", {{"big", with(false, false, kBase.color, 32)}, {" small", kBase}}},
    {"nested colours restore the outer one",
     "<color=red>a<color=#00ff0080>b</color>c</color>",
     {{"a", with(false, false, kRed)}, {"b", with(false, false, kHalfGreen)}, {"c", with(false, false, kRed)}}},
    {"open tag lasts to the end", "<i>still", {{"still", with(false, true)}}},
    {"unknown tag stays text", "<u>x</u>", {{"<u>x</u>", kBase}}},
    {"closing tag with nothing open stays text", "a</b>", {{"a</b>", kBase}}},
    {"bad colour stays text", "<color=#12>x</color>", {{"<color=#12>x</color>", kBase}}},
    {"unknown colour name stays text", "<color=mauve>x", {{"<color=mauve>x", kBase}}},
    {"zero size stays text", "<size=0>x", {{"<size=0>x", kBase}}},
    {"bold with a value stays text", "<b=1>x", {{"<b=1>x", kBase}}},
    {"bracket without end", "3 < 4", {{"3 < 4", kBase}}},
    {"stray bracket before a tag", "1 < 2 <b>x</b>", {{"1 < 2 ", kBase}, {"x", with(true, false)}}},
    {"cyrillic inside tags", "<b>\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87</b>", {{"\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87", with(true, false)}}},
    {"only tags", "<b></b>", {}},
};

TEST(RichTextTest, SplitsMarkupIntoStyledRuns) {
  for (const RichCase& c : kCases) EXPECT_EQ(parseRichText(c.text, kBase), c.expected) << c.name;
}

TEST(RichTextTest, BaseStyleBoldStaysAfterClosingTag) {
  TextStyle bold = kBase;
  bold.bold = true;
  auto runs = parseRichText("<b>a</b>b", bold);
  // Closing the tag returns to the base, which is bold already, so both letters share a style and
  // merge into one run. The assertion must stay fatal because runs[0] is read next.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "ab");
  EXPECT_TRUE(runs[0].style.bold);
}

}  // namespace
