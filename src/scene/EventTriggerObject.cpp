/*
 * Supplies the name test for TriggerEventVolume: an object is admitted when its name equals
 * targetName exactly, including case.
 */
#include "scene/EventTriggerObject.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<EventTriggerObject> eventTriggerObjectType("EventTriggerObject", [](auto& t) {
  t.template base<TriggerEventVolume>();
  t.field("targetName", &EventTriggerObject::targetName);
});

bool EventTriggerObject::admits(const platform::SceneObject& other) const { return other.name == targetName; }
