// A trigger volume that reacts to objects by tag (the player leaving a room). Every object
// carries a tag, so an unset `targetTag` admits nothing.
#pragma once

#include <string>

#include "scene/TriggerEventVolume.h"

class EventTriggerTool : public TriggerEventVolume {
 public:
  std::string targetTag;

 protected:
  bool admits(const platform::SceneObject& other) const override;
};
