// Fires a level hook when the level starts: the usual way level data runs its opening steps.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

class EventStart : public platform::Component {
 public:
  platform::EventHook onStartEvent;

  void onLevelStart() override { onStartEvent.invoke(); }
};
