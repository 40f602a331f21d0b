/*
 * Exposes the shape's two fields to the type registry and hands its triangles to mesh colliders
 * through a one-entry cache. colliderTriangles() compares the fields with the values last built
 * from and goes through mesh() again when they differ.
 */
#include "platform/render/MeshShape.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

static const EnumRegistration<PrimitiveKind> primitiveKinds("PrimitiveKind", {{"Box", PrimitiveKind::Box},
                                                                               {"Plane", PrimitiveKind::Plane},
                                                                               {"Sphere", PrimitiveKind::Sphere},
                                                                               {"Capsule", PrimitiveKind::Capsule},
                                                                               {"Cylinder", PrimitiveKind::Cylinder}});

static const Registration<MeshShape> meshShapeType("MeshShape", [](auto& t) {
  t.field("shape", &MeshShape::shape);
  t.field("size", &MeshShape::size);
});

std::shared_ptr<const Triangles> MeshShape::colliderTriangles() const {
  // The null test covers the first call, when a default box can already equal the built values.
  if (!m_triangles || m_builtShape != shape || m_builtSize != size) {
    TriangleMesh built = mesh();
    // Only positions and indices are kept. A new object replaces the old one, so holders of the
    // earlier pointer see no change.
    m_triangles = std::make_shared<const Triangles>(Triangles{std::move(built.positions), std::move(built.indices)});
    m_builtShape = shape;
    m_builtSize = size;
  }
  return m_triangles;
}

}  // namespace platform
