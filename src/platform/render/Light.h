// A light of the level: directional (the moon through the windows), point (a bulb) or spot
// (a torch); game code switches lights and changes their colour and intensity.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

enum class LightKind { Directional, Point, Spot };

class Light : public Component {
 public:
  LightKind kind = LightKind::Point;
  Color color;
  float intensity = 1;
  float range = 10;      // point and spot lights, metres
  float spotAngle = 30;  // spot lights, full cone angle in degrees
  // Casts shadows (while the render settings allow them): the moon, the lamp in the player's
  // room, a flickering bulb. A frame shadows only a few local lights, the nearest ones.
  bool shadows = false;

  // Direction the light shines in (its object's forward axis); directional and spot lights.
  Vec3 direction() const;
  // How much of the light reaches `distance` metres away: 1 at the light, 0 at its range and
  // beyond; directional lights reach everywhere.
  float attenuation(float distance) const;

  // Registers with the render world while enabled; a subclass that overrides these calls them.
  void onEnable() override;
  void onDisable() override;
};

}  // namespace platform
