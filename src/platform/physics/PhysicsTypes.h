// What physics queries and physics messages hand to game code: ray and sweep hits, the
// filter a query applies, contacts between bodies and the touches of the character capsule.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"

namespace platform {

class Collider;
class RigidBody;
class CharacterCapsule;
class SceneObject;

inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

// Whether a query sees trigger volumes.
enum class TriggerQuery { Include, Ignore };

struct QueryFilter {
  LayerMask layers;
  TriggerQuery triggers = TriggerQuery::Include;
  // Colliders of this object are passed over (the caster's own body).
  const SceneObject* ignore = nullptr;
};

// A ray or sweep that touched a collider; `collider` and `object` are never null.
struct RayHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;  // along the ray; for a sweep, how far the shape travelled
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
};

struct Contact {
  Vec3 point;
  Vec3 normal;           // towards the object receiving the message
  float separation = 0;  // negative while the two overlap
};

// Handed to both objects when two colliders first touch and at least one of them is a moving
// body; `collider` and `object` are the other side and never null.
struct Collision {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  RigidBody* body = nullptr;  // the other side's body, null for a fixed collider
  // Velocity of the receiving side minus that of the other, just before they touched.
  Vec3 relativeVelocity;
  std::vector<Contact> contacts;
};

// Sides of the character capsule that touched something during a move.
enum class MoveFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr MoveFlags operator|(MoveFlags a, MoveFlags b) {
  return static_cast<MoveFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr MoveFlags operator&(MoveFlags a, MoveFlags b) {
  return static_cast<MoveFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
inline MoveFlags& operator|=(MoveFlags& a, MoveFlags b) { return a = a | b; }
constexpr bool any(MoveFlags f) { return f != MoveFlags::None; }

// A collider the character capsule touched while moving; every pointer is non-null.
struct CapsuleHit {
  CharacterCapsule* capsule = nullptr;
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  Vec3 point;
  Vec3 normal;
  Vec3 moveDirection;  // of the whole move, normalised
  float moveLength = 0;
};

}  // namespace platform
