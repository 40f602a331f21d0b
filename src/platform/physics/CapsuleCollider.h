// A capsule-shaped collider: people, posts, pipes and bottles lying on their side.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;  // end to end, caps included
  Axis axis = Axis::Y;

  ColliderGeometry geometry() const override;
};

}  // namespace platform
