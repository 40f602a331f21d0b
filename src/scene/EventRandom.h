// Fires one level hook drawn uniformly from its list (thunder, a lightning flash, nothing),
// while active.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

struct EventRandomtData {
  platform::EventHook events;
};

class EventRandom : public platform::Component {
 public:
  bool active = true;
  std::vector<EventRandomtData> EventsArray;

  // An empty list fires nothing.
  void StartRandomEvent();
  void EventRandomActive(bool on) { active = on; }
};
