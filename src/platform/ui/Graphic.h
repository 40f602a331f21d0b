// Base of everything the interface draws (images and text labels): a colour with alpha and
// whether it takes part in hit-testing, i.e. whether it catches pointers.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color;
  bool hitTestable = true;

  float alpha() const { return color.a; }
  void setAlpha(float value);
  void setColor(Color value) { color = value; }

  // Every graphic has a rect transform on its object (added when it is created).
  RectTransform* rect() const;
  Canvas* canvas() const;
  // The colour to draw with: alpha times the alphas of the canvas groups above.
  Color drawColor() const;
  // Enabled on an active object under a canvas.
  bool drawn() const;
  // Drawn, hit-testable, not under a group that lets pointers through, and covering the point.
  bool catchesPointerAt(Vec2 screen) const;

  void onCreate() override;
  // Registers with the interface while enabled; a subclass that overrides these calls them.
  void onEnable() override;
  void onDisable() override;

 protected:
  Graphic() = default;
};

}  // namespace platform
