// Size wishes of a widget that layout code reads (the width a subtitle panel wants);
// negative means no wish.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class LayoutElement : public Component {
 public:
  float preferredWidth = -1;
  float preferredHeight = -1;

  bool hasPreferredWidth() const { return preferredWidth >= 0; }
  bool hasPreferredHeight() const { return preferredHeight >= 0; }
};

}  // namespace platform
