// A ball-shaped collider: thrown items, round props and round trigger volumes.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  ColliderGeometry geometry() const override;
};

}  // namespace platform
