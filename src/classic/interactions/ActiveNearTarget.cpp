/*
 * Each tick measures the distance from this object to the target and shows or hides the linked
 * object.
 */
#include "classic/interactions/ActiveNearTarget.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<ActiveNearTarget> activeNearTargetType("ActiveNearTarget", [](auto& t) {
  t.field("Target", &ActiveNearTarget::Target);
  t.field("ActiveObj", &ActiveNearTarget::ActiveObj);
});

void ActiveNearTarget::tick(float) {
  if (!ActiveObj || !Target) return;
  const float distance = (transform().position() - Target->transform().position()).length();
  const bool near = distance < kReach;  // a NaN position reads as far
  // Acts on a change alone; at exactly 5 units the object counts as far.
  if (ActiveObj->activeSelf() != near) ActiveObj->setActive(near);
}
