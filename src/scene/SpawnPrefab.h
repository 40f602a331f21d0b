// Spawns a fresh copy of a template (data/templates) at a fixed place each time Spawn() is
// called (a new bottle in the crate).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class SpawnPrefab : public platform::Component {
 public:
  std::string prefab;  // template name, "Items/Bottle"
  platform::Vec3 position;
  platform::Quat rotation;

  // Without a template nothing is spawned; a missing or broken one is reported by the loader.
  void Spawn();
};
