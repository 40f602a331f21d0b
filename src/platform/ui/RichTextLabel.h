// A text label whose text may carry markup (subtitles, the terminal console):
// <b>, <i>, <color=#RRGGBB> and <size=N>, each closed by its </...>.
#pragma once

#include <string>

#include "platform/ui/Label.h"

namespace platform {

class RichTextLabel : public Label {
 public:
  // The text without its markup, as the player reads it.
  std::string plainText() const;
};

}  // namespace platform
