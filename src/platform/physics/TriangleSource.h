// Plain triangles a mesh collider is made of, and the component on its object that hands them
// over (the mesh shape), so that physics takes the data and never the drawing types.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct Triangles {
  std::vector<Vec3> positions;
  std::vector<std::uint32_t> indices;  // three per triangle
};

class TriangleSource {
 public:
  virtual ~TriangleSource() = default;
  // In the object's space before its scale; the same pointer for as long as they are unchanged,
  // so that a collider can tell cheaply whether its shape changed.
  virtual std::shared_ptr<const Triangles> colliderTriangles() const = 0;
};

}  // namespace platform
