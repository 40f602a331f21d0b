/*
 * Starts a separate waiting sequence for each StartTimer() and keeps no handle to it. Event()
 * fires the hook at once when called directly.
 */
#include "scene/EventTimer.h"

#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<EventTimer> eventTimerType("EventTimer", [](auto& t) {
  t.field("Timer", &EventTimer::Timer);
  t.field("onTimerEnd", &EventTimer::onTimerEnd);
  t.operation("StartTimer", &EventTimer::StartTimer);
  t.operation("Event", &EventTimer::Event);
});

void EventTimer::StartTimer() { startSequence(eventAfterTimer()); }

Sequence EventTimer::eventAfterTimer() {
  co_await wait(Timer);
  Event();
}
