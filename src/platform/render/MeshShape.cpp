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

}  // namespace platform
