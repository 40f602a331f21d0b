// A ladder's trigger volume: the player's body inside it climbs (Climbing) instead of walking.
#pragma once

#include "platform/core/Component.h"

class onClimbInteraction : public platform::Component {
 public:
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

 private:
  void setClimbing(platform::Collider& other, bool climbing);
};
