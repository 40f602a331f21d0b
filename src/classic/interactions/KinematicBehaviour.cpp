/*
 * Watches the body's kinematic flag and, once something else has cleared it, runs a one-time
 * countdown that ends by freezing the body again and disabling the chosen collider.
 */
#include "classic/interactions/KinematicBehaviour.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<KinematicBehaviour> kinematicBehaviourType("KinematicBehaviour", [](auto& t) {
  t.field("delay", &KinematicBehaviour::delay);
  t.field("toDisable", &KinematicBehaviour::toDisable);
  t.field("activated", &KinematicBehaviour::activated);
});

void KinematicBehaviour::onLevelStart() {
  rb = object().getComponent<platform::RigidBody>();
  timer = std::isfinite(delay) ? delay : 0.0f;  // a NaN delay would never run out
}

void KinematicBehaviour::tick(float dt) {
  if (m_settled || !rb) return;
  if (!activated) {
    // The tick that first sees the body moving only arms the countdown; time starts to run on the
    // next one.
    activated = !rb->kinematic;
    return;
  }
  timer -= dt;
  if (timer > 0) return;
  rb->kinematic = true;
  if (toDisable) toDisable->setEnabled(false);
  m_settled = true;
}
