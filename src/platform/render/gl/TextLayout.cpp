/*
 * Turns styled runs into one flat list of letters, cuts that list into lines, measures the lines
 * and then places their glyphs. Lines are index ranges into the list, so the letters must not
 * change once the breaks are made. All lines are measured before the first glyph is placed,
 * because vertical alignment needs the total height and a box without a width aligns against the
 * widest line. Letters point at glyphs held by the font set.
 */
#include "platform/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/Utf8.h"

namespace platform::gl {

namespace {

constexpr char32_t kNewLine = U'\n';
constexpr char32_t kSpace = U' ';

struct Letter {
  char32_t cp;
  FontStyle style;
  int size;
  Color color;
  float advance;  // including kerning with the letter before
  const Glyph* glyph;
};

struct Line {
  std::size_t begin, end;  // letters [begin, end)
  float width = 0;         // without trailing spaces
  float ascender = 0;
  float height = 0;
};

int pixelSizeOf(float size) {
  // Rounding NaN or infinity to an integer has no defined result, so such sizes take the smallest
  // one.
  if (!std::isfinite(size)) return FontSet::kMinPixelSize;
  return std::clamp(static_cast<int>(std::lround(size)), FontSet::kMinPixelSize, FontSet::kMaxPixelSize);
}

bool visible(char32_t cp) { return cp >= kSpace || cp == U'\t'; }

// Tabs become single spaces and other control characters are dropped. A line break stays in the
// list as a letter, so it can end a line and lend an empty one its height.
std::vector<Letter> lettersOf(FontSet& fonts, const std::vector<TextRun>& runs) {
  std::vector<Letter> letters;
  for (const TextRun& run : runs) {
    const FontStyle style = fontStyleOf(run.style);
    const int size = pixelSizeOf(run.style.size);
    for (char32_t cp : decodeUtf8(run.text)) {
      if (cp == U'\t') cp = kSpace;
      if (cp != kNewLine && !visible(cp)) continue;
      const Glyph& g = fonts.glyph(cp == kNewLine ? kSpace : cp, style, size);
      float advance = cp == kNewLine ? 0.0f : g.advance;
      // Kerning applies only between neighbours of the same style and size, and is added to the
      // later letter's advance.
      if (!letters.empty() && letters.back().style == style && letters.back().size == size)
        advance += fonts.kerning(letters.back().cp, cp, style, size);
      letters.push_back({cp, style, size, run.style.color, advance, &g});
    }
  }
  return letters;
}

// Splits at '\n' and, when wrapping, after the last space that keeps the line in the box;
// a word longer than the box is cut where it overflows.
std::vector<Line> breakLines(const std::vector<Letter>& letters, const TextBox& box) {
  std::vector<Line> lines;
  const bool wrap = box.wrap && box.width > 0;
  std::size_t begin = 0, lastSpace = 0;
  float x = 0;
  bool hasSpace = false;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const Letter& l = letters[i];
    if (l.cp == kNewLine) {
      lines.push_back({begin, i});
      begin = i + 1;
      x = 0;
      hasSpace = false;
      continue;
    }
    // Spaces do not cause a break; they hang over the edge. `i > begin` leaves at least one letter
    // on each line, so a box narrower than a letter cannot loop on empty lines.
    if (wrap && l.cp != kSpace && x + l.advance > box.width && i > begin) {
      // With a box of 50 and every advance 10, "ab cde" overflows at 'e' (index 5). The last space
      // is at 2, so the cut is 3: "ab " ends the line, and the next starts with x = 20 for "cd"
      // before 'e' is added.
      const std::size_t cut = hasSpace ? lastSpace + 1 : i;
      lines.push_back({begin, cut});
      begin = cut;
      x = 0;
      hasSpace = false;
      for (std::size_t j = begin; j < i; ++j) x += letters[j].advance;
    }
    if (l.cp == kSpace) {
      lastSpace = i;
      hasSpace = true;
    }
    x += l.advance;
  }
  // Pushed even when empty: no text gives one line, and text ending in a line break gets an empty
  // last line.
  lines.push_back({begin, letters.size()});
  return lines;
}

void measure(FontSet& fonts, const std::vector<Letter>& letters, Line& line, const TextStyle& fallback) {
  std::size_t end = line.end;
  float width = 0;
  for (std::size_t i = line.begin; i < end; ++i) width += letters[i].advance;
  // Takes trailing spaces off again from the right, so they do not shift centred or right-aligned
  // text; a line of spaces alone has width 0.
  for (std::size_t i = end; i > line.begin && letters[i - 1].cp == kSpace; --i) width -= letters[i - 1].advance;
  line.width = width;
  // An empty line still takes the height of the letter that ended it, else the base size.
  std::size_t from = line.begin, to = std::max(end, std::min(line.begin + 1, letters.size()));
  // Reached when the line starts past the last letter: empty text, or the line after a final line
  // break.
  if (from >= to) {
    FontMetrics m = fonts.metrics(fontStyleOf(fallback), pixelSizeOf(fallback.size));
    line.ascender = m.ascender;
    line.height = m.lineHeight;
    return;
  }
  for (std::size_t i = from; i < to; ++i) {
    FontMetrics m = fonts.metrics(letters[i].style, letters[i].size);
    line.ascender = std::max(line.ascender, m.ascender);
    line.height = std::max(line.height, m.lineHeight);
  }
}

// `alignment` is the enum's value, 0, 1 or 2, so the enumerators' order matters. Room 100 with 40
// used gives 0, 30 or 60. Content larger than its room gets a negative offset: 140 used, centred,
// starts at -20.
float alignOffset(float room, float used, int alignment) {
  return room > 0 ? (room - used) * 0.5f * static_cast<float>(alignment) : 0.0f;
}

}  // namespace

FontStyle fontStyleOf(const TextStyle& style) {
  if (style.bold && style.italic) return FontStyle::BoldItalic;
  if (style.bold) return FontStyle::Bold;
  return style.italic ? FontStyle::Italic : FontStyle::Regular;
}

TextLayout layoutText(FontSet& fonts, const std::vector<TextRun>& runs, const TextBox& box) {
  TextLayout out;
  const std::vector<Letter> letters = lettersOf(fonts, runs);
  std::vector<Line> lines = breakLines(letters, box);
  const TextStyle fallback = runs.empty() ? TextStyle{} : runs.front().style;
  const float spacing = std::isfinite(box.lineSpacing) && box.lineSpacing > 0 ? box.lineSpacing : 1.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    measure(fonts, letters, lines[i], fallback);
    out.width = std::max(out.width, lines[i].width);
    // Spacing counts between lines, not after the last: two lines of 20 at 1.5 make 30 + 20 = 50.
    out.height += i + 1 < lines.size() ? lines[i].height * spacing : lines[i].height;
  }
  out.lines = static_cast<int>(lines.size());
  const float boxWidth = box.width > 0 ? box.width : out.width;
  float top = alignOffset(box.height, out.height, static_cast<int>(box.vertical));
  for (const Line& line : lines) {
    float pen = alignOffset(boxWidth, line.width, static_cast<int>(box.horizontal));
    const float baseline = top + line.ascender;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Letter& l = letters[i];
      if (l.glyph->hasImage && l.cp != kSpace && l.cp != kNewLine) {
        // Only the drawn position snaps to whole pixels. The pen keeps its fraction, so rounding
        // does not add up along the line.
        const float x0 = std::round(pen) + static_cast<float>(l.glyph->left);
        const float y0 = std::round(baseline) - static_cast<float>(l.glyph->top);
        out.glyphs.push_back({x0, y0, x0 + static_cast<float>(l.glyph->image.width),
                              y0 + static_cast<float>(l.glyph->image.height), l.glyph->image, l.color});
      }
      pen += l.advance;
    }
    top += line.height * spacing;
  }
  return out;
}

}  // namespace platform::gl
