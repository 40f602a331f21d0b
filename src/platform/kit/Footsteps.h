// Step sounds for one surface: the footstep player picks the entry whose tag matches the
// collider the body last touched.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

struct Footsteps {
  std::string SurfaceTag = "Untagged";
  std::vector<std::shared_ptr<AudioClip>> stepSounds;
};

}  // namespace platform
