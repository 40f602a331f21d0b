/*
 * UTF-8 helpers that work on bytes without decoding whole characters. Bytes of the form 10xxxxxx
 * continue a character, which is enough to count characters and to find a place to cut.
 */
#include "platform/core/Text.h"

namespace platform {

namespace {
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string shortened(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // The limit is in bytes and leaves out the dots. With two-byte letters and a limit of 3, byte 3
  // is a continuation, so the cut moves back to 2 and one letter stays.
  std::size_t cut = limit;
  while (cut > 0 && continuationByte(text[cut])) --cut;
  std::string out(text.substr(0, cut));
  out += "...";
  return out;
}

std::size_t codePointCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    if (!continuationByte(c)) ++count;
  return count;
}

std::string lowercased(std::string_view text) {
  // Cyrillic capitals: U+0410..U+042F (two bytes D0 90..D0 AF) and U+0400..U+040F (D0 80..D0 8F).
  constexpr unsigned char kLead = 0xD0, kSmallLeadHigh = 0xD1;
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto byte = static_cast<unsigned char>(out[i]);
    if (byte >= 'A' && byte <= 'Z') {
      out[i] = static_cast<char>(byte - 'A' + 'a');
    } else if (byte == kLead && i + 1 < out.size()) {
      // Small letters from р on have the lead byte D1, so some capitals change both bytes: Р, D0
      // A0, becomes D1 80, while А, D0 90, becomes D0 B0. The length never changes.
      auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x90 && next <= 0x9F) out[i + 1] = static_cast<char>(next + 0x20);  // А..П -> а..п
      else if (next >= 0xA0 && next <= 0xAF) out[i] = static_cast<char>(kSmallLeadHigh), out[i + 1] = static_cast<char>(next - 0x20);  // Р..Я -> р..я
      else if (next >= 0x80 && next <= 0x8F) out[i] = static_cast<char>(kSmallLeadHigh), out[i + 1] = static_cast<char>(next + 0x10);  // Ѐ..Џ -> ѐ..џ
      // Steps over the second byte, which has been dealt with together with its lead.
      ++i;
    }
  }
  return out;
}

}  // namespace platform
