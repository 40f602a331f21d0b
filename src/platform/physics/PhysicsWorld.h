// The physics world: every enabled collider and body of the game in one simulation, stepped
// at the fixed physics rate, with ray and shape queries and the trigger and contact messages
// delivered after each step. Get it with `engine().system<PhysicsWorld>()`.
// Messages need something moving on one side (a body or the character capsule): two fixed
// colliders never message each other, even when game code moves one into the other.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class Collider;
class RigidBody;

class PhysicsWorld : public Subsystem {
 public:
  static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

  PhysicsWorld();
  ~PhysicsWorld() override;

  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // The first hit along the ray; `direction` need not be normalised.
  std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimitedDistance,
                                const QueryFilter& filter = {});
  // Every collider along the ray, one hit each, nearest first.
  std::vector<RayHit> raycastThrough(Vec3 origin, Vec3 direction, float maxDistance = kUnlimitedDistance,
                                     const QueryFilter& filter = {});
  // A ball of `radius` swept from `origin`; colliders it overlaps at the start are not hit.
  std::optional<RayHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kUnlimitedDistance,
                                   const QueryFilter& filter = {});
  // A capsule between the centres of its end balls swept along `direction`.
  std::optional<RayHit> capsuleCast(Vec3 end1, Vec3 end2, float radius, Vec3 direction,
                                    float maxDistance = kUnlimitedDistance, const QueryFilter& filter = {});
  // Every collider touching or inside the ball.
  std::vector<Collider*> sphereOverlap(Vec3 center, float radius, const QueryFilter& filter = {});
  // The push that takes a capsule out of its deepest overlap with a solid collider (zero when
  // it is clear); repeat it while several overlap.
  Vec3 capsulePushOut(Vec3 end1, Vec3 end2, float radius, const QueryFilter& filter = {});

  // Colliders and bodies enter and leave as they are enabled and disabled.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(RigidBody& body);
  void remove(RigidBody& body);
  // Takes a collider's current pose and shape now. Without it, queries see moved objects and
  // colliders added since the last step at once, but other changes to a collider's fields
  // (size, centre, trigger flag) from the next step on.
  void refresh(Collider& collider);

  std::size_t colliderCount() const;
  std::size_t bodyCount() const;

  void physicsStep(float dt) override;

 private:
  // A registered body's simulation state, for RigidBody.
  friend class RigidBody;
  Vec3 velocity(const RigidBody& body) const;
  Vec3 angularVelocity(const RigidBody& body) const;
  void setVelocities(RigidBody& body, Vec3 velocity, Vec3 degreesPerSecond);
  void push(RigidBody& body, Vec3 amount, bool impulse);
  void wakeUp(RigidBody& body);
  bool sleeping(const RigidBody& body) const;

  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace platform
