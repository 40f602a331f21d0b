// Triangle meshes of the primitive shapes level geometry is built from (box, plane, sphere,
// capsule, cylinder), shared by drawing and by mesh colliders.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class PrimitiveKind { Box, Plane, Sphere, Capsule, Cylinder };

struct TriangleMesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
};

// A mesh centred on the origin. `size` is the full extent along each axis: a box of 1x1x1,
// a plane of size.x by size.z facing +y, a sphere of diameter size.x, a capsule and a
// cylinder of diameter size.x and height size.y along y.
TriangleMesh buildPrimitiveMesh(PrimitiveKind kind, Vec3 size, int segments = 16);

}  // namespace platform
