/*
 * Runs at most one real-time wait, whose id in m_wait lets StartTimer() cancel it.
 */
#include "scene/EventTimerUnscaled.h"

#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<EventTimerUnscaled> eventTimerUnscaledType("EventTimerUnscaled", [](auto& t) {
  t.field("Timer", &EventTimerUnscaled::Timer);
  t.field("onTimerEnd", &EventTimerUnscaled::onTimerEnd);
  t.operation("StartTimer", &EventTimerUnscaled::StartTimer);
});

void EventTimerUnscaled::StartTimer() {
  if (m_wait != 0) stopSequence(m_wait);
  m_wait = startSequence(eventAfterRealTimer());
}

Sequence EventTimerUnscaled::eventAfterRealTimer() {
  co_await waitRealtime(Timer);
  // Cleared before the hook runs, because a hook that calls StartTimer() stores a new id that must
  // survive.
  m_wait = 0;
  onTimerEnd.invoke();
}
