/*
 * Connects a body component to the physics world: enabling hands it to the world and to the
 * stepped-pose tracking, disabling takes it out of both. While it has a proxy, velocities, pushes
 * and the sleep state go through the world. Without one, velocities come from the fields kept
 * here, and pushes and wake-ups are dropped.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

static const Registration<RigidBody> rigidBodyType("RigidBody", [](auto& t) {
  t.field("mass", &RigidBody::mass);
  t.field("kinematic", &RigidBody::kinematic);
  t.field("gravity", &RigidBody::gravity);
  t.field("linearDamping", &RigidBody::linearDamping);
  t.field("angularDamping", &RigidBody::angularDamping);
  t.operation("WakeUp", &RigidBody::wakeUp);
});

// One NaN or infinite component refuses the whole vector, so the setters leave the earlier
// velocity in place.
static bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

static PhysicsWorld& world() { return engine().system<PhysicsWorld>(); }

void RigidBody::onCreate() {
  // A body already marked for destruction does not count, so a replacement can be added at once.
  // The flag keeps onEnable() and onDisable() from registering the rejected one.
  for (RigidBody* other : object().getComponents<RigidBody>())
    if (other != this && !other->destroyPending()) {
      engine().log().error(describe() + ": the object already has a RigidBody; this second one is removed");
      m_duplicate = true;
      object().scene().destroy(*this);
      return;
    }
}

void RigidBody::onEnable() {
  if (m_duplicate) return;
  world().add(*this);
  engine().steppedPoses().track(transform());
}

void RigidBody::onDisable() {
  if (m_duplicate) return;
  engine().steppedPoses().untrack(transform());
  if (auto* w = engine().findSystem<PhysicsWorld>()) w->remove(*this);
}

Vec3 RigidBody::velocity() const { return m_proxy ? world().velocity(*this) : m_velocity; }

Vec3 RigidBody::angularVelocity() const { return m_proxy ? world().angularVelocity(*this) : m_angularVelocity; }

void RigidBody::setVelocity(Vec3 v) {
  if (!finite(v)) return;
  m_velocity = v;
  // The world takes both velocities together, so the angular one is read back and passed on
  // unchanged.
  if (m_proxy) world().setVelocities(*this, v, angularVelocity());
}

void RigidBody::setAngularVelocity(Vec3 degreesPerSecond) {
  if (!finite(degreesPerSecond)) return;
  m_angularVelocity = degreesPerSecond;
  if (m_proxy) world().setVelocities(*this, velocity(), degreesPerSecond);
}

void RigidBody::applyForce(Vec3 force) {
  if (m_proxy) world().push(*this, force, false);
}

void RigidBody::applyImpulse(Vec3 impulse) {
  if (m_proxy) world().push(*this, impulse, true);
}

void RigidBody::wakeUp() {
  if (m_proxy) world().wakeUp(*this);
}

bool RigidBody::sleeping() const { return m_proxy && world().sleeping(*this); }

}  // namespace platform
