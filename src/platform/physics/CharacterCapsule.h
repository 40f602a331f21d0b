// The upright capsule that carries a walking character (the player): moved by game code with
// Move, it slides along walls, climbs steps, refuses steep slopes and tells the character's
// components about every collider it touches. Other bodies and queries meet it as a collider.
#pragma once

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsWorld;

class CharacterCapsule : public Collider {
 public:
  float height = 2;  // end to end, caps included
  float radius = 0.5f;
  float slopeLimit = 45;  // degrees; steeper ground is a wall
  float stepOffset = 0.3f;
  // Gap kept between the capsule and what it touches.
  float skinWidth = 0.08f;

  // Moves by `delta` (world units) as far as the level allows and reports which sides touched
  // something. Changes of height and centre take effect here, as far as there is room: a
  // capsule standing up under a low ceiling grows only to the ceiling, and the rest of the way
  // at later moves once there is room (an edge it would only graze is pushed off at once). An
  // overlap it starts in is left by at most a radius per move along the contact normals. A
  // disabled capsule stays put.
  MoveFlags move(Vec3 delta);

  MoveFlags flags() const { return m_flags; }
  bool isGrounded() const { return any(m_flags & MoveFlags::Below); }
  // The last move divided by the frame time it was made in.
  Vec3 velocity() const { return m_velocity; }

  // The shape the capsule takes up now: the fields once they have been reached.
  ColliderGeometry geometry() const override;
  // Registered with the stepped poses while enabled: its moves are drawn between steps.
  void onEnable() override;
  void onDisable() override;

 private:
  struct Shape;
  struct Pass;
  enum class Phase { Up, Side, Down };

  Shape shape(PhysicsWorld& world) const;
  void growTowardsFields(PhysicsWorld& world);
  Pass attempt(const Shape& s, Vec3 start, Vec3 delta, float lift) const;
  Vec3 slide(const Shape& s, Vec3 from, Vec3 displacement, Phase phase, float requested, Pass& pass) const;
  Vec3 pushOut(const Shape& s, Vec3 centre) const;
  Vec3 surfaceNormal(const Shape& s, const RayHit& contact) const;
  bool walkable(Vec3 normal) const;
  bool withinStep(const Shape& s, const Pass& pass, Vec3 point) const;
  void report(const Pass& pass, Vec3 delta);

  MoveFlags m_flags = MoveFlags::None;
  Vec3 m_velocity;
  // The height and centre the capsule has reached, which may lag the fields.
  float m_shapeHeight = 2;
  Vec3 m_shapeCenter;
};

}  // namespace platform
