/*
 * Registers the box's size beside the inherited collider fields and describes its shape from
 * centre and size, without applying any scale.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<BoxCollider> boxColliderType("BoxCollider", [](auto& t) {
  t.template base<Collider>();
  t.field("size", &BoxCollider::size);
});

ColliderGeometry BoxCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Box;
  g.center = center;
  g.size = size;
  return g;
}

}  // namespace platform
