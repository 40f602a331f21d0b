// Where a widget sits: a rectangle placed inside its parent's rectangle by anchors (fractions
// of the parent), a pivot (fraction of itself), an anchored position (pivot offset from the
// anchor point) and a size delta (size beyond the anchors' span), turned by `rotation`
// degrees about the pivot. Units are canvas units; screen pixels come out of localToScreen().
// The object's Transform contributes only its local scale (x, y).
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

struct Rect2 {
  Vec2 min, max;
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A 2-D affine map: p' = (a * x + c * y + tx, b * x + d * y + ty).
struct ScreenTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static ScreenTransform translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static ScreenTransform rotationScale(float degrees, Vec2 scale);
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  ScreenTransform operator*(const ScreenTransform& o) const;
  // The identity when the map squashes everything onto a line.
  ScreenTransform inverse() const;
  bool invertible() const;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  float rotation = 0;  // degrees, counter-clockwise on screen

  // Width and height in canvas units.
  Vec2 size() const;
  // Sets the size delta so that the rectangle gets this size.
  void setSize(Vec2 size);
  // The rectangle around the pivot in its own units (min = -size * pivot).
  Rect2 rect() const;

  // From this rectangle's units (around its pivot) to screen pixels.
  ScreenTransform localToScreen() const;
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
  std::array<Vec2, 4> screenCorners() const;
  Rect2 screenBounds() const;
  bool containsScreenPoint(Vec2 screen) const;
  Vec2 screenToLocal(Vec2 screen) const;
  // Where the pivot is on screen; moving it there changes the anchored position (a dragged
  // icon following the finger).
  Vec2 pivotScreenPosition() const;
  void setPivotScreenPosition(Vec2 screen);

 private:
  struct Frame {
    Rect2 rect;                 // the parent's rectangle in its own units
    ScreenTransform toScreen;   // the parent's units to screen pixels
  };
  // The rectangle children are laid out in: the canvas for a canvas object or a top widget.
  static Frame frameOf(const SceneObject& object);
  static Frame canvasFrame();
  Frame parentFrame() const;
  // The anchor point of the pivot in the parent's units, before the anchored position.
  Vec2 anchorPoint(const Frame& parent) const;
};

}  // namespace platform
