/*
 * Registers EventStart and its hook, so that level data can fill it.
 */
#include "scene/EventStart.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<EventStart> eventStartType("EventStart", [](auto& t) {
  t.field("onStartEvent", &EventStart::onStartEvent);
});
