/*
 * Scans the text once for bracketed tags, keeps the open ones in a StyleStack and emits the text
 * between them as runs in the style current at that point. A tag that StyleStack::apply refuses
 * goes back into the output as ordinary text, so bad markup stays visible and is never an error.
 * Each kind of tag has its own counter or stack, so closing one kind does not depend on the order
 * of the others.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace platform {

namespace {

constexpr float kMaxTextSize = 512.0f;

struct NamedColor {
  std::string_view name;
  Color color;
};

// Names must be lower case, because the lookup lowers its input and then compares exactly. Here
// "green" is the half-strength shade and "lime" the full one.
constexpr NamedColor kNamedColors[] = {
    {"black", Color::bytes(0, 0, 0)},          {"white", Color::bytes(255, 255, 255)},
    {"red", Color::bytes(255, 0, 0)},          {"green", Color::bytes(0, 128, 0)},
    {"lime", Color::bytes(0, 255, 0)},         {"blue", Color::bytes(0, 0, 255)},
    {"yellow", Color::bytes(255, 255, 0)},     {"cyan", Color::bytes(0, 255, 255)},
    {"aqua", Color::bytes(0, 255, 255)},       {"magenta", Color::bytes(255, 0, 255)},
    {"fuchsia", Color::bytes(255, 0, 255)},    {"grey", Color::bytes(128, 128, 128)},
    {"gray", Color::bytes(128, 128, 128)},     {"silver", Color::bytes(192, 192, 192)},
    {"orange", Color::bytes(255, 165, 0)},     {"purple", Color::bytes(128, 0, 128)},
    {"brown", Color::bytes(165, 42, 42)},      {"maroon", Color::bytes(128, 0, 0)},
    {"navy", Color::bytes(0, 0, 128)},         {"olive", Color::bytes(128, 128, 0)},
    {"teal", Color::bytes(0, 128, 128)},       {"darkblue", Color::bytes(0, 0, 160)},
    {"lightblue", Color::bytes(173, 216, 230)},
};

std::string lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // UTF-8 bytes can be in a signed char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view unquoted(std::string_view v) {
  // Both ends must carry the same quote character; a lone quote or a mismatched pair is left in
  // place, and the value then fails to parse.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

std::optional<std::uint8_t> hexByte(std::string_view two) {
  unsigned value = 0;
  auto [ptr, ec] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
  // Parsing must consume both characters, otherwise "1g" would pass as 1. Two hex digits cannot
  // exceed 255, so the cast loses nothing.
  if (ec != std::errc() || ptr != two.data() + two.size()) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::optional<float> parseSize(std::string_view v) {
  float size = 0;
  auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
  // Trailing text such as "12px" is refused. The isfinite test is needed because from_chars
  // accepts "inf" and "nan". Valid sizes lie above 0 and up to and including kMaxTextSize.
  if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(size) || size <= 0.0f || size > kMaxTextSize)
    return std::nullopt;
  return size;
}

// The open tags, innermost last.
struct StyleStack {
  TextStyle base;
  // Counted rather than flagged, so in "<b><b>x</b>y</b>" the y is still bold.
  int bold = 0;
  int italic = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;

  TextStyle current() const {
    TextStyle s = base;
    // A bold base stays bold whatever tags close, since they only change the counter.
    s.bold = base.bold || bold > 0;
    s.italic = base.italic || italic > 0;
    if (!colors.empty()) s.color = colors.back();
    if (!sizes.empty()) s.size = sizes.back();
    return s;
  }

  // Applies the tag between the brackets; false when it is not one we know.
  bool apply(std::string_view tag) {
    const bool closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    const std::size_t eq = tag.find('=');
    // Without '=' the position is npos, and substr then takes the whole tag as the name.
    const std::string name = lower(tag.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : unquoted(tag.substr(eq + 1));
    const bool hasValue = eq != std::string_view::npos;
    // A closing tag with a value, such as "/color=red", is refused and stays as text.
    if (closing) return !hasValue && close(name);
    if (name == "b" && !hasValue) {
      ++bold;
      return true;
    }
    if (name == "i" && !hasValue) {
      ++italic;
      return true;
    }
    if (name == "color" && hasValue) {
      auto c = parseTextColor(value);
      // A bad value pushes nothing, so its later closing tag ends an outer colour if one is open,
      // or else is shown as text.
      if (c) colors.push_back(*c);
      return c.has_value();
    }
    if (name == "size" && hasValue) {
      auto s = parseSize(value);
      if (s) sizes.push_back(*s);
      return s.has_value();
    }
    return false;
  }

  // Crossed tags work: in "<b><i>x</b>y</i>" the y is italic only.
  bool close(const std::string& name) {
    if (name == "b") return closeCount(bold);
    if (name == "i") return closeCount(italic);
    if (name == "color") return closeLast(colors);
    if (name == "size") return closeLast(sizes);
    return false;
  }

  static bool closeCount(int& open) {
    if (open == 0) return false;
    --open;
    return true;
  }

  template <class T>
  static bool closeLast(std::vector<T>& open) {
    if (open.empty()) return false;
    open.pop_back();
    return true;
  }
};

void append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
  if (text.empty()) return;
  // Neighbours of equal style are merged, so refused markup joins the text around it instead of
  // splitting the run.
  if (!runs.empty() && runs.back().style == style) runs.back().text += text;
  else runs.push_back({std::string(text), style});
}

}  // namespace

std::optional<Color> parseTextColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8) return std::nullopt;
    // Alpha starts at 255 for the six-digit form: "#FF8000" gives 255, 128, 0, 255, and two more
    // digits overwrite the last entry.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 < value.size(); ++i) {
      auto byte = hexByte(value.substr(i * 2, 2));
      if (!byte) return std::nullopt;
      channels[i] = *byte;
    }
    return Color::bytes(channels[0], channels[1], channels[2], channels[3]);
  }
  const std::string name = lower(value);
  for (const NamedColor& named : kNamedColors)
    if (named.name == name) return named.color;
  return std::nullopt;
}

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base) {
  std::vector<TextRun> runs;
  StyleStack stack{base};
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) break;
    append(runs, text.substr(i, open - i), stack.current());
    const std::size_t close = text.find('>', open + 1);
    // An unclosed '<' ends the scan; i goes back to it so that the tail below includes the
    // bracket.
    if (close == std::string_view::npos) {
      i = open;
      break;
    }
    // A '<' inside the brackets means this one was never a tag: keep it and look again.
    const std::size_t nested = text.find('<', open + 1);
    // In "1 < 2 <b>x" the piece "< 2 " becomes text and scanning resumes at "<b>". With no further
    // '<', nested is npos, the largest value, so the test fails.
    if (nested < close) {
      append(runs, text.substr(open, nested - open), stack.current());
      i = nested;
      continue;
    }
    if (!stack.apply(text.substr(open + 1, close - open - 1)))
      append(runs, text.substr(open, close - open + 1), stack.current());
    i = close + 1;
  }
  // Adds what follows the last tag, in whatever style is still open. Empty input gives no runs.
  if (i < text.size()) append(runs, text.substr(i), stack.current());
  return runs;
}

}  // namespace platform
