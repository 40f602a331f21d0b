/*
 * Registers the capsule's fields and passes them on unscaled as its shape.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<CapsuleCollider> capsuleColliderType("CapsuleCollider", [](auto& t) {
  t.template base<Collider>();
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
  t.field("axis", &CapsuleCollider::axis);
});

ColliderGeometry CapsuleCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Capsule;
  g.center = center;
  g.radius = radius;
  // Caps included: the defaults, height 2 and radius 0.5, leave a straight part of 1.
  g.height = height;
  g.axis = axis;
  return g;
}

}  // namespace platform
