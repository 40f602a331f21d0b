/*
 * Supplies the tag test for TriggerEventVolume: an object is admitted when its tag equals
 * targetTag exactly, including case.
 */
#include "scene/EventTriggerTool.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<EventTriggerTool> eventTriggerToolType("EventTriggerTool", [](auto& t) {
  t.template base<TriggerEventVolume>();
  t.field("targetTag", &EventTriggerTool::targetTag);
});

bool EventTriggerTool::admits(const platform::SceneObject& other) const { return other.tag == targetTag; }
