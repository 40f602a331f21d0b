/*
 * Picks one entry of a list at random and fires its hook, unless EventRandomActive() or level data
 * has switched it off.
 */
#include "scene/EventRandom.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<EventRandomtData> eventRandomtDataType("EventRandomtData", [](auto& t) {
  t.field("events", &EventRandomtData::events);
});

static const Registration<EventRandom> eventRandomType("EventRandom", [](auto& t) {
  t.field("active", &EventRandom::active);
  t.field("EventsArray", &EventRandom::EventsArray);
  t.operation("StartRandomEvent", &EventRandom::StartRandomEvent);
  t.operation("EventRandomActive", &EventRandom::EventRandomActive);
});

void EventRandom::StartRandomEvent() {
  if (!active || EventsArray.empty()) return;
  // The upper bound has to be exclusive: three entries give range(0, 3), and only 0, 1 and 2 are
  // valid indexes.
  const int pick = engine().random().range(0, static_cast<int>(EventsArray.size()));
  EventsArray[static_cast<std::size_t>(pick)].events.invoke();
}
