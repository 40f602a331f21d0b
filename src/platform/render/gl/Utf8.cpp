/*
 * Decodes UTF-8 and turns each malformed sequence into the replacement character. The three public
 * functions step through the text with decodeAt(), so they agree on what counts as one character.
 * decodeAt() takes at least one byte, which is what ends their loops on broken input.
 */
#include "platform/render/gl/Utf8.h"

namespace platform::gl {

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the sequence a lead byte opens, its payload bits and the smallest code point
// that needs this length (shorter encodings are refused); 0 for a byte that cannot lead.
struct Lead {
  int length;
  char32_t bits;
  char32_t minimum;
};

// The high bits of the byte give the length and the rest are payload: 0xD0 matches 110xxxxx, so it
// opens two bytes with payload 0x10.
Lead leadOf(unsigned char c) {
  if (c < 0x80) return {1, c, 0};
  if ((c & 0xE0) == 0xC0) return {2, static_cast<char32_t>(c & 0x1F), 0x80};
  if ((c & 0xF0) == 0xE0) return {3, static_cast<char32_t>(c & 0x0F), 0x800};
  if ((c & 0xF8) == 0xF0) return {4, static_cast<char32_t>(c & 0x07), 0x10000};
  return {0, 0, 0};
}

struct Decoded {
  char32_t codePoint;
  std::size_t bytes;
};

// The character that starts at byte `i`.
Decoded decodeAt(std::string_view text, std::size_t i) {
  const Lead lead = leadOf(static_cast<unsigned char>(text[i]));
  if (lead.length == 0) return {kReplacementCharacter, 1};
  char32_t cp = lead.bits;
  int taken = 1;
  // Stops at the first byte that is not a continuation and leaves it for the next call, so an "A"
  // after a lone 0xD0 survives.
  while (taken < lead.length && i + static_cast<std::size_t>(taken) < text.size() &&
         continuation(static_cast<unsigned char>(text[i + static_cast<std::size_t>(taken)]))) {
    // Each continuation byte adds six bits: 0xD0 0x96 gives (0x10 << 6) | 0x16 = 0x416.
    cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(taken)]) & 0x3F);
    ++taken;
  }
  const bool complete = taken == lead.length;
  // The minimum catches overlong forms: 0xC0 0x80 decodes to 0, below 0x80, and becomes one
  // replacement character for both bytes.
  const bool valid =
      complete && cp >= lead.minimum && cp <= kMaxCodePoint && !(cp >= kSurrogateFirst && cp <= kSurrogateLast);
  return {valid ? cp : kReplacementCharacter, static_cast<std::size_t>(taken)};
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  // A character takes at least one byte, so the byte count is room enough.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = decodeAt(text, i);
    out.push_back(d.codePoint);
    i += d.bytes;
  }
  return out;
}

std::string_view utf8Prefix(std::string_view text, std::size_t characters) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < characters && i < text.size(); ++n) i += decodeAt(text, i).bytes;
  return text.substr(0, i);
}

std::size_t utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) i += decodeAt(text, i).bytes;
  return n;
}

}  // namespace platform::gl
