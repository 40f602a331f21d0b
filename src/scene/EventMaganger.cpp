/*
 * Runs hooks by group name, scanning the whole array and comparing names exactly.
 */
#include "scene/EventMaganger.h"

#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<EventsArrayEventsManager> eventsArrayEventsManagerType("EventsArrayEventsManager", [](auto& t) {
  t.field("nameList", &EventsArrayEventsManager::nameList);
  t.field("events", &EventsArrayEventsManager::events);
});

static const Registration<EventMaganger> eventMagangerType("EventMaganger", [](auto& t) {
  t.field("EventsArray", &EventMaganger::EventsArray);
  t.operation("StartEvents", &EventMaganger::StartEvents);
});

void EventMaganger::StartEvents(std::string nameList) {
  // The loop goes on after a match because several entries may share a name. A name that matches
  // none fires nothing.
  for (const EventsArrayEventsManager& entry : EventsArray)
    if (entry.nameList == nameList) entry.events.invoke();
}
