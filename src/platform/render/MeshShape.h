// The visible shape of a scene object: one primitive of a given size. The renderer on the
// same object gives it its materials; a mesh collider takes its triangles.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Primitive.h"

namespace platform {

class MeshShape : public Component {
 public:
  PrimitiveKind shape = PrimitiveKind::Box;
  Vec3 size = Vec3::one();

  // Triangles in the object's local space (before its transform's scale).
  TriangleMesh mesh() const { return buildPrimitiveMesh(shape, size); }
};

}  // namespace platform
