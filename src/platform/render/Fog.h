// The level's fog: linear from `start` to `end` metres from the camera, in one colour, and
// switched on or off. One per level; game code finds it with Fog::find().
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Fog : public Component {
 public:
  bool on = true;
  float start = 0;
  float end = 300;
  Color color{0.5f, 0.5f, 0.5f, 1};

  // The fog of the running level (the first enabled one on an active object), or null.
  static Fog* find();

  // How much of a surface `distance` metres away is hidden by fog: 0 before `start`, 1 from
  // `end` on, linear between; 0 while off. An end at or before the start is a hard edge.
  float amount(float distance) const;

  // Registers with the render world while enabled; a subclass that overrides these calls them.
  void onEnable() override;
  void onDisable() override;
};

}  // namespace platform
