/*
 * Breaks an object once, after a contact far enough from its starting place or through the named
 * Break operation. The level start has to run first, as it records the position that contacts are
 * measured from. Breaking passes the object's motion to the fragments, makes noise if none is
 * running and switches on the Interactive components involved.
 */
#include "classic/interactions/BreakGlass.h"

#include <cmath>

#include "classic/interactions/Interactive.h"
#include "classic/maniac/Noise.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

static const platform::Registration<BreakGlass> breakGlassType("BreakGlass", [](auto& t) {
  t.field("AudioSrc", &BreakGlass::AudioSrc);
  t.field("Clip", &BreakGlass::Clip);
  t.field("ForSetRigidbody", &BreakGlass::ForSetRigidbody);
  t.field("breakEvent", &BreakGlass::breakEvent);
  t.field("breakvase", &BreakGlass::breakvase);
  t.operation("Break", &BreakGlass::Break);
});

namespace {

bool finite(platform::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void BreakGlass::onLevelStart() {
  if (!AudioSrc) AudioSrc = object().getComponent<platform::AudioSource>();
  Pos = transform().position();
}

void BreakGlass::onContactEnter(const platform::Collision& contact) {
  if (!contact.object || contact.object->tag == kSoftTag) return;
  // Contact with the object's own children, such as fragments placed under it, is not an impact.
  if (contact.object->transform().isChildOf(transform())) return;
  // Distance decides, not the force of the hit: a contact 0.8 units from the start leaves it
  // whole, one at 1.2 breaks it.
  if ((transform().position() - Pos).length() > kBreakDistance) Break();
}

void BreakGlass::Break() {
  if (breakvase) return;
  // Set before the hook runs, so a hook that calls Break again returns at once.
  breakvase = true;
  breakEvent.invoke();
  if (AudioSrc && Clip) {
    AudioSrc->clip = Clip;
    AudioSrc->play();
  }
  if (auto* sphere = object().getComponent<platform::SphereCollider>()) sphere->setEnabled(false);
  platform::Vec3 velocity;
  if (auto* body = object().getComponent<platform::RigidBody>()) {
    // Taken before the body turns kinematic. A NaN or infinite velocity is not passed on, and the
    // fragments then get the default vector.
    if (finite(body->velocity())) velocity = body->velocity();
    body->kinematic = true;
  }
  for (const platform::Ref<platform::SceneObject>& fragment : ForSetRigidbody) {
    if (!fragment) continue;
    auto& body = fragment->getOrAddComponent<platform::RigidBody>();
    body.kinematic = false;
    body.setVelocity(velocity);
  }
  const bool noisy = Noise::instance && !Noise::instance->makedNoise;
  if (noisy) Noise::instance->MakeNoise(false, true, true);
  platform::engine().log().info("[BreakGlass] " + describe() + ": broken" + (noisy ? ", noise made" : ""));
  if (auto* interactive = object().getComponent<Interactive>()) {
    interactive->setEnabled(true);
    interactive->PowerUse();
  }
  for (const platform::Ref<platform::SceneObject>& fragment : ForSetRigidbody)
    if (fragment)
      if (auto* interactive = fragment->getComponent<Interactive>()) interactive->setEnabled(true);
}
