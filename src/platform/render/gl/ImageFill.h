// How much of an interface image is drawn: a bar filling sideways or upwards, or a wedge
// sweeping round a corner, an edge or the centre (timers, charge rings). The filled part is
// given as a fan over the unit square (x right, y up, both 0..1).
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace platform::gl {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial90, the corner it turns about: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
// Radial180, the edge it turns about: 0 bottom, 1 left, 2 top, 3 right.
// Radial360, where the wedge starts: 0 bottom, 1 right, 2 top, 3 left.
struct ImageFill {
  FillMethod method = FillMethod::Horizontal;
  float amount = 1.0f;  // 0..1
  int origin = 0;
  bool clockwise = true;
};

// The filled region as a fan: every triangle is (fan[0], fan[i], fan[i + 1]). Empty when
// nothing is filled.
std::vector<Vec2> fillFan(const ImageFill& fill);

}  // namespace platform::gl
