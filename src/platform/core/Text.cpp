#include "platform/core/Text.h"

namespace platform {

namespace {
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string shortened(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t cut = limit;
  while (cut > 0 && continuationByte(text[cut])) --cut;
  std::string out(text.substr(0, cut));
  out += "...";
  return out;
}

}  // namespace platform
