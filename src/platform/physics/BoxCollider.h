// A box-shaped collider: walls, floors, furniture, doors and most trigger volumes.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::one();

  ColliderGeometry geometry() const override;
};

}  // namespace platform
