/*
 * Guards a hook with a flag that level data may also preset.
 */
#include "scene/EventOnes.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<EventOnes> eventOnesType("EventOnes", [](auto& t) {
  t.field("StartEventOnes", &EventOnes::StartEventOnes);
  t.field("use", &EventOnes::use);
  t.operation("StartEvent", &EventOnes::StartEvent);
});

void EventOnes::StartEvent() {
  if (use) return;
  // Set before the hook runs, so a hook that calls StartEvent() again returns above.
  use = true;
  StartEventOnes.invoke();
}
