/*
 * Filters contacts first by impact speed, then by the tag of the object hit, and fires the hook
 * for those that pass both.
 */
#include "scene/EventCollision.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsTypes.h"

using namespace platform;

static const Registration<EventCollision> eventCollisionType("EventCollision", [](auto& t) {
  t.field("surfaceTags", &EventCollision::surfaceTags);
  t.field("forceCollision", &EventCollision::forceCollision);
  t.field("onCollisionEvent", &EventCollision::onCollisionEvent);
});

void EventCollision::onContactEnter(const Collision& contact) {
  // A speed equal to the threshold is not enough; with the default of 0, a contact needs some
  // relative motion.
  if (contact.relativeVelocity.length() <= forceCollision) return;
  if (!surfaceCounts(contact.object->tag)) return;
  onCollisionEvent.invoke();
}

bool EventCollision::surfaceCounts(const std::string& tag) const {
  // An empty list accepts every surface.
  return surfaceTags.empty() || std::find(surfaceTags.begin(), surfaceTags.end(), tag) != surfaceTags.end();
}
