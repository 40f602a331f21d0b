#include "platform/render/gl/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::gl {

namespace {

constexpr Vec2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
constexpr float kFullTurn = 360.0f;

std::vector<Vec2> wholeSquare() { return {kCorners[0], kCorners[1], kCorners[2], kCorners[3]}; }

Vec2 direction(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)}; }

// Where a ray from `hub` (inside or on the square) leaves the unit square.
Vec2 exitPoint(Vec2 hub, float degrees) {
  const Vec2 d = direction(degrees);
  float t = std::numeric_limits<float>::max();
  auto consider = [&](float along, float from) {
    if (std::fabs(along) < kEpsilon) return;
    const float candidate = ((along > 0 ? 1.0f : 0.0f) - from) / along;
    if (candidate > kEpsilon) t = std::min(t, candidate);
  };
  consider(d.x, hub.x);
  consider(d.y, hub.y);
  if (t == std::numeric_limits<float>::max()) return hub;
  const Vec2 p = hub + d * t;
  return {clamp01(p.x), clamp01(p.y)};
}

float wrapDegrees(float a) {
  a = std::fmod(a, kFullTurn);
  return a < 0 ? a + kFullTurn : a;
}

// The wedge from `start` turning by `sweep` degrees (negative: clockwise), clipped to the square.
std::vector<Vec2> wedge(Vec2 hub, float start, float sweep) {
  const float sign = sweep < 0 ? -1.0f : 1.0f, reach = std::fabs(sweep);
  std::vector<std::pair<float, Vec2>> rim{{0.0f, exitPoint(hub, start)}, {reach, exitPoint(hub, start + sweep)}};
  for (Vec2 corner : kCorners) {
    const Vec2 d = corner - hub;
    if (d.length() < kEpsilon) continue;
    const float turned = wrapDegrees((std::atan2(d.y, d.x) * kRadToDeg - start) * sign);
    if (turned > 0.0f && turned < reach) rim.push_back({turned, corner});
  }
  std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Vec2> fan{hub};
  for (const auto& [angle, point] : rim) fan.push_back(point);
  return fan;
}

// Hub, the direction the inward-facing fill starts from, and the angle it covers.
struct RadialFrame {
  Vec2 hub;
  float inward;
  float span;
};

RadialFrame radialFrame(FillMethod method, int origin) {
  const int o = ((origin % 4) + 4) % 4;
  if (method == FillMethod::Radial90) {
    constexpr float kDiagonals[4] = {45, -45, -135, 135};
    return {kCorners[o], kDiagonals[o], 90.0f};
  }
  if (method == FillMethod::Radial180) {
    constexpr Vec2 kEdgeMiddles[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    constexpr float kNormals[4] = {90, 0, -90, 180};
    return {kEdgeMiddles[o], kNormals[o], 180.0f};
  }
  // A full turn starts pointing at its origin edge: the "inward" direction is its opposite.
  constexpr float kStarts[4] = {-90, 0, 90, 180};
  return {{0.5f, 0.5f}, kStarts[o] + 180.0f, kFullTurn};
}

}  // namespace

std::vector<Vec2> fillFan(const ImageFill& fill) {
  const float amount = std::isfinite(fill.amount) ? clamp01(fill.amount) : 0.0f;
  if (amount <= 0.0f) return {};
  if (amount >= 1.0f) return wholeSquare();
  const bool fromFar = fill.origin % 2 == 1;
  if (fill.method == FillMethod::Horizontal) {
    const float x0 = fromFar ? 1.0f - amount : 0.0f, x1 = fromFar ? 1.0f : amount;
    return {{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}};
  }
  if (fill.method == FillMethod::Vertical) {
    const float y0 = fromFar ? 1.0f - amount : 0.0f, y1 = fromFar ? 1.0f : amount;
    return {{0, y0}, {0, y1}, {1, y1}, {1, y0}};
  }
  const RadialFrame frame = radialFrame(fill.method, fill.origin);
  // Clockwise starts on the counter-clockwise side of the span and turns back across it.
  const float half = frame.span * 0.5f;
  const float start = frame.inward + (fill.clockwise ? half : -half);
  return wedge(frame.hub, start, (fill.clockwise ? -1.0f : 1.0f) * amount * frame.span);
}

}  // namespace platform::gl
