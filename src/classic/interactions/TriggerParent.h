// A moving platform's volume: a body of the given tag that enters rides along (it becomes a
// child of the volume) until it leaves.
#pragma once

#include <string>

#include "platform/core/Component.h"

class TriggerParent : public platform::Component {
 public:
  std::string TargetTag;

  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;
};
