// Places the glyphs of styled text runs in a box: word wrapping, explicit line breaks,
// left/centre/right and top/middle/bottom alignment, sizes mixed within a line. Positions
// are pixels from the box's top-left corner, y downwards.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/render/gl/FontSet.h"
#include "platform/ui/RichText.h"

namespace platform::gl {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextBox {
  float width = 0;   // 0: no limit, lines only break at '\n'
  float height = 0;  // 0: aligned to the top whatever `vertical` says
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = true;
  float lineSpacing = 1.0f;

  bool operator==(const TextBox&) const = default;
};

struct PlacedGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  AtlasRegion image;
  Color color;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  float width = 0;   // widest line
  float height = 0;  // all lines
  int lines = 0;
};

// Longest text a label lays out, in characters; a label's text is cut there (a page of text
// is a few thousand), so a runaway string costs a bounded layout.
inline constexpr std::size_t kMaxLaidOutCharacters = 16384;

TextLayout layoutText(FontSet& fonts, const std::vector<TextRun>& runs, const TextBox& box);

FontStyle fontStyleOf(const TextStyle& style);

}  // namespace platform::gl
