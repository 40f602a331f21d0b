// Fires a level hook when its body hits something hard enough (a bottle smashing), optionally
// only against surfaces with one of the listed tags; at most once per contact.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

class EventCollision : public platform::Component {
 public:
  std::vector<std::string> surfaceTags;
  float forceCollision = 0;  // relative speed, m/s, that must be exceeded
  platform::EventHook onCollisionEvent;

  void onContactEnter(const platform::Collision& contact) override;

 private:
  bool surfaceCounts(const std::string& tag) const;
};
