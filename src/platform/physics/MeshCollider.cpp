/*
 * Lends a collider the triangles of its object's TriangleSource and registers it only when there
 * is one.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/TriangleSource.h"

namespace platform {

static const Registration<MeshCollider> meshColliderType("MeshCollider", [](auto& t) { t.template base<Collider>(); });

ColliderGeometry MeshCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Mesh;
  g.center = center;
  // Geometries compare this pointer, not the triangles behind it, so a change shows only through a
  // different pointer.
  if (const TriangleSource* source = object().getComponent<TriangleSource>()) g.triangles = source->colliderTriangles();
  return g;
}

void MeshCollider::onEnable() {
  if (!object().getComponent<TriangleSource>()) {
    engine().log().error(describe() + " has no MeshShape to take its triangles from");
    return;
  }
  Collider::onEnable();
}

}  // namespace platform
