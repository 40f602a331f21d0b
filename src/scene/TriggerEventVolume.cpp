/*
 * Filters trigger callbacks through the subclass's admits() and fires the matching hook.
 */
#include "scene/TriggerEventVolume.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

using namespace platform;

static const Registration<TriggerEventVolume> triggerEventVolumeType("TriggerEventVolume", [](auto& t) {
  t.field("onEnterEvent", &TriggerEventVolume::onEnterEvent);
  t.field("onExitEvent", &TriggerEventVolume::onExitEvent);
});

void TriggerEventVolume::onTriggerEnter(Collider& other) {
  if (admits(other.object())) onEnterEvent.invoke();
}

// Admission is asked again on leaving, so an object whose answer changed while inside may fire one
// hook without the other.
void TriggerEventVolume::onTriggerExit(Collider& other) {
  if (admits(other.object())) onExitEvent.invoke();
}
