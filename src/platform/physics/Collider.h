// Base of every collider: the solid or trigger shape of a scene object that bodies, the
// character capsule and queries meet. Its layer and tag are those of its object.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/TriangleSource.h"

namespace platform {

class RigidBody;
struct ColliderProxy;

enum class Axis { X, Y, Z };

// What the navigation mesh makes of a fixed, solid collider. Whatever moves (a collider with
// a body on its object or above it) and whatever is ignored is left out, so that agents plan
// through doors that a character opens or breaks.
enum class NavigationRole { Obstacle, Walkable, Ignored };

// The shape a collider stands for, in its object's space before the object's scale.
struct ColliderGeometry {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center;
  Vec3 size = Vec3::one();  // box: full extents; mesh: the scale its triangles take
  float radius = 0.5f;      // sphere and capsule
  float height = 2;         // capsule: end to end, caps included
  Axis axis = Axis::Y;      // capsule
  std::shared_ptr<const Triangles> triangles;  // mesh: in the object's space
  bool operator==(const ColliderGeometry&) const = default;
};

// The geometry with an object's lossy scale applied: sizes grow with the scale's magnitude,
// a round shape takes the largest scale across its round axes.
ColliderGeometry scaledGeometry(const ColliderGeometry& g, Vec3 lossyScale);
// Triangles of a scaled geometry in its object's space (centre applied).
Triangles geometryMesh(const ColliderGeometry& scaled);

class Collider : public Component {
 public:
  Vec3 center;
  bool trigger = false;
  // Floors, stairs and ramps are Walkable; walls and furniture stay Obstacles.
  NavigationRole navigation = NavigationRole::Obstacle;

  int layer() const;
  const std::string& tag() const;
  // The enabled body on this collider's object, or null for a fixed collider.
  RigidBody* attachedBody() const;
  // World-space box around the collider as its object stands now.
  Bounds bounds() const;
  // The collider's surface in world space.
  Triangles worldMesh() const;
  // The scaled geometry and the centre's world position, as the physics world sees them.
  ColliderGeometry worldGeometry() const;
  Vec3 worldCenter() const;

  virtual ColliderGeometry geometry() const = 0;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  ColliderProxy* m_proxy = nullptr;
};

}  // namespace platform
