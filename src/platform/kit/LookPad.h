// The touch area whose drags turn the view; the game's look pad implements it, the input
// provider reads its look output.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class LookPad : public Component {
 public:
  // The finger's movement this frame, scaled by the pad's sensitivity.
  virtual Vec2 lookInput() const = 0;
  virtual bool pressed() const = 0;
};

}  // namespace platform
