// A collider with exactly the triangles of its object's mesh shape: ramps, stairs and shapes a
// box fits badly. It needs a MeshShape (or another TriangleSource) on the same object and is
// never part of a body: on a moving object it follows the transform like a fixed collider that
// game code moves.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
 public:
  ColliderGeometry geometry() const override;

  void onEnable() override;
};

}  // namespace platform
