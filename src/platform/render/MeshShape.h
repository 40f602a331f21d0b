// The visible shape of a scene object: one primitive of a given size. The renderer on the
// same object gives it its materials; a mesh collider takes its triangles.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/physics/TriangleSource.h"
#include "platform/render/Primitive.h"

namespace platform {

class MeshShape : public Component, public TriangleSource {
 public:
  PrimitiveKind shape = PrimitiveKind::Box;
  Vec3 size = Vec3::one();

  // Triangles in the object's local space (before its transform's scale).
  TriangleMesh mesh() const { return buildPrimitiveMesh(shape, size); }
  // The same, for a mesh collider; built again only when the shape or size changed.
  std::shared_ptr<const Triangles> colliderTriangles() const override;

 private:
  mutable std::shared_ptr<const Triangles> m_triangles;
  mutable PrimitiveKind m_builtShape = PrimitiveKind::Box;
  mutable Vec3 m_builtSize;
};

}  // namespace platform
