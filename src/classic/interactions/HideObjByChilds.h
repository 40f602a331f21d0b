// Hides its object as soon as none of its children is active (the last piece was taken).
#pragma once

#include "platform/core/Component.h"

class HideObjByChilds : public platform::Component {
 public:
  void tick(float dt) override;
};
