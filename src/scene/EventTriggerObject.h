// A trigger volume that reacts to one object by name (the doll, Frank, Adele).
#pragma once

#include <string>

#include "scene/TriggerEventVolume.h"

class EventTriggerObject : public TriggerEventVolume {
 public:
  std::string targetName = "Doll";

 protected:
  bool admits(const platform::SceneObject& other) const override;
};
