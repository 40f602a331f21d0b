// A freeze key for desktop play: F stops game time, and F again lets it run at normal speed.
#pragma once

#include "platform/core/Component.h"

class TimeScaleController : public platform::Component {
 public:
  void tick(float dt) override;
};
