// The root of a screen-space interface. Layouts are authored for 1920x1080 and scaled to the
// screen by min(width / 1920, height / 1080), so the whole design always fits on screen; the
// canvas then spans the screen in its own units. Canvases draw in `sortOrder` (higher on
// top), ties in creation order. A canvas below another canvas is a canvas of its own.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class SceneObject;

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1920;
  static constexpr float kReferenceHeight = 1080;

  int sortOrder = 0;

  // Screen pixels per canvas unit.
  static float scaleFactor();
  // The screen in canvas units.
  static Vec2 size();
  // The canvas an object belongs to: the nearest one on it or its parents; null when none.
  static Canvas* of(const SceneObject& object);

  // Registers with the interface while enabled; a subclass that overrides these calls them.
  void onEnable() override;
  void onDisable() override;
};

}  // namespace platform
