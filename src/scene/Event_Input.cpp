/*
 * Checks each entry's button every tick and hands its press or release hook to fire(), together
 * with that hook's own once setting and fired flag. Presses and releases are tracked apart, so
 * using up one leaves the other working.
 */
#include "scene/Event_Input.h"

#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

using namespace platform;

static const Registration<Event_Input_Data> eventInputDataType("Event_Input_Data", [](auto& t) {
  t.field("nameMapping", &Event_Input_Data::nameMapping);
  t.field("onceEventButtonDown", &Event_Input_Data::onceEventButtonDown);
  t.field("eventButtonDown", &Event_Input_Data::eventButtonDown);
  t.field("onceEventButtonUp", &Event_Input_Data::onceEventButtonUp);
  t.field("eventButtonUp", &Event_Input_Data::eventButtonUp);
  t.field("invokedEventButtonDown", &Event_Input_Data::invokedEventButtonDown);
  t.field("invokedEventButtonUp", &Event_Input_Data::invokedEventButtonUp);
});

static const Registration<Event_Input> eventInputType("Event_Input", [](auto& t) {
  t.field("eventArray", &Event_Input::eventArray);
});

void Event_Input::tick(float) {
  const Input& input = Input::current();
  // Taken by reference, because fire() sets the flag in the stored entry; a copy would forget it.
  for (Event_Input_Data& entry : eventArray) {
    if (input.buttonDown(entry.nameMapping)) fire(entry.eventButtonDown, entry.onceEventButtonDown, entry.invokedEventButtonDown);
    if (input.buttonUp(entry.nameMapping)) fire(entry.eventButtonUp, entry.onceEventButtonUp, entry.invokedEventButtonUp);
  }
}

void Event_Input::fire(EventHook& hook, bool once, bool& invoked) {
  if (invoked) return;
  // Marked before the hook runs. Without `once` the flag stays as it was, so the hook repeats.
  if (once) invoked = true;
  hook.invoke();
}
