// Keeps a frame exactly as wide as the picture shown inside it (the note viewer): the image's
// rectangle width, or less when the sprite's proportions leave it narrower.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

class AdjustWidthToImage : public platform::Component {
 public:
  platform::Ref<platform::Image> targetImage;

  void onLevelStart() override;
  void tick(float dt) override;

  // The width the frame takes for `image`; none without a sprite or rectangle, for a sprite
  // without height (it has no proportions) or a rectangle of non-finite size.
  static std::optional<float> fittedWidth(const platform::Image& image);

 private:
  void adjust();
  bool m_reportedShapeless = false;
};
