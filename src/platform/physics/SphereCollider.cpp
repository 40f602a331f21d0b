/*
 * Registers the ball's radius on top of the base collider's fields and describes its shape from
 * the centre and radius, without applying scale.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<SphereCollider> sphereColliderType("SphereCollider", [](auto& t) {
  t.template base<Collider>();
  t.field("radius", &SphereCollider::radius);
});

ColliderGeometry SphereCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Sphere;
  g.center = center;
  g.radius = radius;
  return g;
}

}  // namespace platform
