#include "platform/ui/RichTextLabel.h"

#include <array>
#include <string_view>

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<RichTextLabel> richTextLabelType("RichTextLabel", [](auto& t) { t.template base<Label>(); });

// A markup tag at `at` ("<b>", "</color>", "<size=40>"): its length, or 0 for plain text.
static std::size_t tagLength(std::string_view text, std::size_t at) {
  static constexpr std::array<std::string_view, 4> kTags = {"b", "i", "color", "size"};
  std::size_t close = text.find('>', at);
  if (close == std::string_view::npos) return 0;
  std::string_view inner = text.substr(at + 1, close - at - 1);
  if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
  std::string_view name = inner.substr(0, inner.find('='));
  for (std::string_view tag : kTags)
    if (name == tag) return close - at + 1;
  return 0;
}

std::string RichTextLabel::plainText() const {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t tag = text[i] == '<' ? tagLength(text, i) : 0;
    if (tag) {
      i += tag;
    } else {
      out += text[i];
      ++i;
    }
  }
  return out;
}

}  // namespace platform
