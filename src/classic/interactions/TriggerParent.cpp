/*
 * Carries tagged bodies along by parenting their transforms to this volume's on entry and
 * detaching them on exit.
 */
#include "classic/interactions/TriggerParent.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

static const platform::Registration<TriggerParent> triggerParentType("TriggerParent", [](auto& t) {
  t.field("TargetTag", &TriggerParent::TargetTag);
});

void TriggerParent::onTriggerEnter(platform::Collider& other) {
  if (other.tag() != TargetTag) return;
  platform::Transform& rider = other.object().transform();
  // A rider that holds this volume would become its own ancestor.
  if (&rider == &transform() || transform().isChildOf(rider)) return;
  rider.setParent(&transform());
}

void TriggerParent::onTriggerExit(platform::Collider& other) {
  if (other.tag() != TargetTag) return;
  platform::Transform& rider = other.object().transform();
  // Something else may have reparented the rider since it entered, so it is detached only while
  // still a child of this volume.
  if (rider.parent() == &transform()) rider.setParent(nullptr);
}
