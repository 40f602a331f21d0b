// How this machine draws the level: shadows (off for slow machines) and the filmic finish of
// the image (tone curve, vignette, grain). The game sets them from the player's options.
#pragma once

#include "platform/core/Engine.h"

namespace platform {

class RenderSettings : public Subsystem {
 public:
  static constexpr float kVignette = 0.3f;
  static constexpr float kGrain = 0.035f;

  // The settings of the running engine.
  static RenderSettings& current();

  bool shadows = true;
  bool toneMap = true;
  float vignette = kVignette;  // 0..1
  float grain = kGrain;        // 0..1
};

}  // namespace platform
