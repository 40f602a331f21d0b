// A moving body: the object's solid colliders become one shape that gravity, contacts and game
// code move (thrown items, falling props), or that follows its transform when kinematic.
// One per object: add it at run time with `object.getOrAddComponent<RigidBody>()`.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

struct BodyProxy;

class RigidBody : public Component {
 public:
  float mass = 1;
  // Moved only by its transform; pushes dynamic bodies but nothing pushes it.
  bool kinematic = false;
  // Pulled by the world's gravity.
  bool gravity = true;
  // Share of the linear and angular velocity lost per second.
  float linearDamping = 0;
  float angularDamping = 0.05f;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  // Degrees per second about each world axis.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 degreesPerSecond);
  // At the centre of mass: a force acts over the next step, an impulse changes velocity at once.
  void applyForce(Vec3 force);
  void applyImpulse(Vec3 impulse);
  void wakeUp();
  bool sleeping() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  BodyProxy* m_proxy = nullptr;
  // Kept while the body is out of the world, handed over when it enters.
  Vec3 m_velocity;
  Vec3 m_angularVelocity;
  bool m_duplicate = false;
};

}  // namespace platform
