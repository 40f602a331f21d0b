// Destroys its object when told to (a button, an event hook, an animation event).
#pragma once

#include "platform/core/Component.h"

class DestroyObject : public platform::Component {
 public:
  void Destroy();
};
