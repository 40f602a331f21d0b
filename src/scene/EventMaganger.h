// Named groups of level hooks: StartEvents(name) fires every entry of that name, in order, so
// one call can run a story step spread over many objects.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

struct EventsArrayEventsManager {
  std::string nameList;
  platform::EventHook events;
};

class EventMaganger : public platform::Component {
 public:
  std::vector<EventsArrayEventsManager> EventsArray;

  void StartEvents(std::string nameList);
};
