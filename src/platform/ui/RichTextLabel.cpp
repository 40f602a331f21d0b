/*
 * Gets the readable text by running the markup parser with a default style and joining the runs,
 * whose styles are dropped.
 */
#include "platform/ui/RichTextLabel.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/RichText.h"

namespace platform {

static const Registration<RichTextLabel> richTextLabelType("RichTextLabel", [](auto& t) { t.template base<Label>(); });

std::string RichTextLabel::plainText() const {
  std::string out;
  for (const TextRun& run : parseRichText(text, TextStyle{})) out += run.text;
  return out;
}

}  // namespace platform
