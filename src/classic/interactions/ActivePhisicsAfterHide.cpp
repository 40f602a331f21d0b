/*
 * When this component is disabled, hands the target's rigid body over to the physics simulation.
 */
#include "classic/interactions/ActivePhisicsAfterHide.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

static const platform::Registration<ActivePhisicsAfterHide> activePhisicsAfterHideType(
    "ActivePhisicsAfterHide", [](auto& t) { t.field("Target", &ActivePhisicsAfterHide::Target); });

void ActivePhisicsAfterHide::onDisable() {
  if (!Target) return;
  if (auto* body = Target->getComponent<platform::RigidBody>()) {
    body->kinematic = false;
    // A sleeping body would stay where it is until something disturbed it.
    body->wakeUp();
  }
}
