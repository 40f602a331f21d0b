// An indexed list of level hooks: StartEvent() fires the selected one, so a story step can
// change what a later trigger does by changing the selection.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

struct EventListData {
  platform::EventHook events;
};

class EventList : public platform::Component {
 public:
  int selectEvent = 0;
  std::vector<EventListData> EventsArray;

  // A selection outside the list fires nothing.
  void StartEvent();
  void ChangeSelectEvent(int num) { selectEvent = num; }
};
