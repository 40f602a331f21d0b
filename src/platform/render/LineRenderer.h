// A line through a list of points (the flight path of an aimed throw), drawn while enabled.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;
  bool worldSpace = true;  // false: points are in the object's local space
  float width = 0.05f;
  Color color;

  std::size_t pointCount() const { return points.size(); }
  // Grows with copies of the last point (or zero) and shrinks from the end.
  void setPointCount(std::size_t count);
  // Out-of-range indices are ignored.
  void setPoint(std::size_t index, Vec3 point);
  Vec3 point(std::size_t index) const { return index < points.size() ? points[index] : Vec3{}; }
  // The points in world space, whichever space they are written in.
  std::vector<Vec3> worldPoints() const;

  // Registers with the render world while enabled; a subclass that overrides these calls them.
  void onEnable() override;
  void onDisable() override;
};

}  // namespace platform
