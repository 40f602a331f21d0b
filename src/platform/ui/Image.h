// A picture on the interface (an item icon, a fade overlay, a progress ring), optionally
// filled only in part: horizontally, vertically or radially by `fillAmount`.
#pragma once

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1, used unless the fill method is None

  void setFillAmount(float amount);
};

}  // namespace platform
