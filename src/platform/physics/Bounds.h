// An axis-aligned box in world space: what a collider covers, for quick tests by game code.
#pragma once

#include <algorithm>

#include "platform/core/Math.h"

namespace platform {

struct Bounds {
  Vec3 min;
  Vec3 max;

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return size() * 0.5f; }
  // Points on the faces count as inside.
  bool contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  bool intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  void encapsulate(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  static Bounds around(Vec3 p) { return {p, p}; }
};

}  // namespace platform
