// Base of the two kinds of text label: the text, its size and where it sits in the label's
// rectangle. Labels do not catch pointers unless level data asks them to.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Label : public Graphic {
 public:
  std::string text;
  int fontSize = 32;
  TextAlignment alignment = TextAlignment::Center;

  void setText(const std::string& value) { text = value; }

 protected:
  Label() { hitTestable = false; }
};

}  // namespace platform
