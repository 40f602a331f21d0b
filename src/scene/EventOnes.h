// Fires a level hook the first time StartEvent() is called in a level run, never again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

class EventOnes : public platform::Component {
 public:
  platform::EventHook StartEventOnes;
  bool use = false;

  void StartEvent();
};
