// A trigger volume of the classic levels (noise, damage, safe place, end of level). Only what
// the player's condition reads so far: whether the player has been through it.
#pragma once

#include "platform/core/Component.h"

class TriggerSpace : public platform::Component {
 public:
  bool Used = false;
};
