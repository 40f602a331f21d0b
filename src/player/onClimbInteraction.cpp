/*
 * Sets isClimbing on the Climbing component of an object tagged "Player" when it enters the
 * trigger and clears it on leaving; other objects, and players without that component, are
 * ignored.
 */
#include "player/onClimbInteraction.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "player/Climbing.h"

using namespace platform;

static const Registration<onClimbInteraction> onClimbInteractionType("onClimbInteraction", [](auto&) {});

void onClimbInteraction::onTriggerEnter(Collider& other) { setClimbing(other, true); }

void onClimbInteraction::onTriggerExit(Collider& other) { setClimbing(other, false); }

void onClimbInteraction::setClimbing(Collider& other, bool climbing) {
  if (other.object().tag != "Player") return;
  if (Climbing* climber = other.object().getComponent<Climbing>()) climber->isClimbing = climbing;
}
