/*
 * Works out layout on demand: sizes, rectangles and screen maps are computed from the parent's
 * frame, which recurses upward until it meets a Canvas or runs out of parents. Nothing is cached,
 * so a change to a parent shows in the next call, and the cost grows with depth. An object that
 * carries a Canvas takes the canvas rectangle and scale, and its own anchors, pivot and rotation
 * are ignored.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace platform {

static const Registration<RectTransform> rectTransformType("RectTransform", [](auto& t) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("anchoredPosition", &RectTransform::anchoredPosition);
  t.field("sizeDelta", &RectTransform::sizeDelta);
  t.field("rotation", &RectTransform::rotation);
});

// Determinants up to this size count as zero; invertible() and inverse() share it so that they
// agree.
static constexpr float kSingular = 1e-12f;

// Scales first, then rotates: with 90 degrees and scale 2, the point (1, 0) lands on (0, 2).
ScreenTransform ScreenTransform::rotationScale(float degrees, Vec2 scale) {
  float r = degrees * kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 0, 0};
}

// The right-hand map is applied first, so a chain reads from local units on the right to screen on
// the left.
ScreenTransform ScreenTransform::operator*(const ScreenTransform& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
          b * o.tx + d * o.ty + ty};
}

bool ScreenTransform::invertible() const { return std::fabs(a * d - b * c) > kSingular; }

ScreenTransform ScreenTransform::inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) <= kSingular) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

RectTransform::Frame RectTransform::canvasFrame() {
  float scale = Canvas::scaleFactor();
  return {{{0, 0}, Canvas::size()}, ScreenTransform::rotationScale(0, {scale, scale})};
}

// An object with neither a Canvas nor a RectTransform passes its parent's frame through, so plain
// grouping objects do not affect layout.
RectTransform::Frame RectTransform::frameOf(const SceneObject& object) {
  if (object.getComponent<Canvas>()) return canvasFrame();
  if (const RectTransform* rt = object.getComponent<RectTransform>()) return {rt->rect(), rt->localToScreen()};
  const SceneObject* parent = object.parentObject();
  return parent ? frameOf(*parent) : canvasFrame();
}

RectTransform::Frame RectTransform::parentFrame() const {
  const SceneObject* parent = object().parentObject();
  return parent ? frameOf(*parent) : canvasFrame();
}

Vec2 RectTransform::size() const {
  if (object().getComponent<Canvas>()) return Canvas::size();
  Vec2 parent = parentFrame().rect.size();
  // With anchors 0 and 1 in a parent 800 wide, a size delta of -20 gives 780; with equal anchors
  // the size is the delta itself.
  return {(anchorMax.x - anchorMin.x) * parent.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * parent.y + sizeDelta.y};
}

void RectTransform::setSize(Vec2 wanted) {
  Vec2 parent = parentFrame().rect.size();
  sizeDelta = {wanted.x - (anchorMax.x - anchorMin.x) * parent.x, wanted.y - (anchorMax.y - anchorMin.y) * parent.y};
}

Rect2 RectTransform::rect() const {
  if (object().getComponent<Canvas>()) return {{0, 0}, Canvas::size()};
  Vec2 s = size();
  // A 100 by 40 rectangle with pivot (0.5, 0) runs from (-50, 0) to (50, 40).
  Vec2 lo{-s.x * pivot.x, -s.y * pivot.y};
  return {lo, lo + s};
}

Vec2 RectTransform::anchorPoint(const Frame& parent) const {
  Vec2 ps = parent.rect.size();
  Vec2 anchorLo{parent.rect.min.x + anchorMin.x * ps.x, parent.rect.min.y + anchorMin.y * ps.y};
  Vec2 anchorHi{parent.rect.min.x + anchorMax.x * ps.x, parent.rect.min.y + anchorMax.y * ps.y};
  // The pivot also picks the point between the anchors: 0.25 and 0.75 of a parent spanning 0 to
  // 400 give 100 and 300, and pivot 0.5 gives 200.
  return {lerp(anchorLo.x, anchorHi.x, pivot.x), lerp(anchorLo.y, anchorHi.y, pivot.y)};
}

ScreenTransform RectTransform::localToScreen() const {
  if (object().getComponent<Canvas>()) return canvasFrame().toScreen;
  Frame parent = parentFrame();
  Vec3 scale = transform().localScale();
  return parent.toScreen * ScreenTransform::translation(anchorPoint(parent) + anchoredPosition) *
         ScreenTransform::rotationScale(rotation, {scale.x, scale.y});
}

Vec2 RectTransform::pivotScreenPosition() const { return localToScreen().apply({0, 0}); }

void RectTransform::setPivotScreenPosition(Vec2 screen) {
  if (object().getComponent<Canvas>()) return;
  Frame parent = parentFrame();
  if (!parent.toScreen.invertible()) return;
  // The pivot is the local origin, so this widget's own rotation and scale do not enter; only the
  // parent's map has to be undone. If that map is singular, the position stays as it was.
  anchoredPosition = parent.toScreen.inverse().apply(screen) - anchorPoint(parent);
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
  Rect2 r = rect();
  ScreenTransform m = localToScreen();
  return {m.apply(r.min), m.apply({r.min.x, r.max.y}), m.apply(r.max), m.apply({r.max.x, r.min.y})};
}

Rect2 RectTransform::screenBounds() const {
  auto corners = screenCorners();
  // Starts from a real corner, since starting from zero would stretch the box to the screen
  // origin.
  Rect2 out{corners[0], corners[0]};
  for (Vec2 p : corners) {
    out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
    out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
  }
  return out;
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const { return localToScreen().inverse().apply(screen); }

bool RectTransform::containsScreenPoint(Vec2 screen) const {
  ScreenTransform m = localToScreen();
  // The test matters because inverse() returns the identity for a singular map, and a widget
  // scaled to zero would then be compared with raw pixels.
  return m.invertible() && rect().contains(m.inverse().apply(screen));
}

}  // namespace platform
