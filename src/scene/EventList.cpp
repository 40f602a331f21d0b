/*
 * Fires the hook at the current selection. ChangeSelectEvent() stores its number as given, so the
 * range is tested when StartEvent() uses it.
 */
#include "scene/EventList.h"

#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<EventListData> eventListDataType("EventListData", [](auto& t) {
  t.field("events", &EventListData::events);
});

static const Registration<EventList> eventListType("EventList", [](auto& t) {
  t.field("selectEvent", &EventList::selectEvent);
  t.field("EventsArray", &EventList::EventsArray);
  t.operation("StartEvent", &EventList::StartEvent);
  t.operation("ChangeSelectEvent", &EventList::ChangeSelectEvent);
});

void EventList::StartEvent() {
  // With three entries, 0 to 2 fire, while -1 and 3 return here.
  if (selectEvent < 0 || static_cast<std::size_t>(selectEvent) >= EventsArray.size()) return;
  EventsArray[static_cast<std::size_t>(selectEvent)].events.invoke();
}
