// A view into the level: field of view and clip planes, projection of world points to screen
// pixels and rays from screen pixels into the level (taps on objects, the reach ray on touch
// screens). The main camera is the first enabled one on an object tagged "MainCamera".
// Screen pixels start at the bottom-left corner with y up.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color background{0, 0, 0, 1};

  // The main camera, or null when no enabled camera is tagged "MainCamera".
  static Camera* main();

  // World to camera space (+z forward, unscaled).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  // x and y in screen pixels, z the distance in front of the camera along its forward axis
  // (negative behind it, where x and y come out mirrored).
  Vec3 worldToScreenPoint(Vec3 world) const;
  // The point `screen.z` in front of the camera under the screen pixel (screen.x, screen.y).
  Vec3 screenToWorldPoint(Vec3 screen) const;
  // From the near plane through the screen pixel.
  Ray screenPointToRay(Vec2 screen) const;

  // Registers with the render world while enabled; a subclass that overrides these calls them.
  void onEnable() override;
  void onDisable() override;

 private:
  // Tangents of the half field of view, horizontally and vertically.
  Vec2 halfExtents() const;
};

}  // namespace platform
