// Marked-up label text (rich labels) split into runs of one style: <b>, <i>, <color=#RRGGBB>,
// <color=#RRGGBBAA>, <color=name> and <size=N> (pixels), each closed by its </tag>. Tags may
// nest; a tag left open lasts to the end. Anything else in angle brackets, and a closing
// tag with nothing open, stays in the text as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct TextStyle {
  bool bold = false;
  bool italic = false;
  Color color{1, 1, 1, 1};
  float size = 14.0f;  // pixels

  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;  // UTF-8
  TextStyle style;

  bool operator==(const TextRun&) const = default;
};

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base);

// "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "grey", ...), as rich text reads them.
std::optional<Color> parseTextColor(std::string_view value);

}  // namespace platform
