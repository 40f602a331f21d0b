/*
 * Edits a line's points and converts them to world space on request; the line is enlisted with the
 * render world while enabled.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

namespace platform {

static const Registration<LineRenderer> lineRendererType("LineRenderer", [](auto& t) {
  t.field("points", &LineRenderer::points);
  t.field("worldSpace", &LineRenderer::worldSpace);
  t.field("width", &LineRenderer::width);
  t.field("color", &LineRenderer::color);
});

void LineRenderer::onEnable() { RenderWorld::enlist(*this); }

void LineRenderer::onDisable() { RenderWorld::delist(*this); }

// The conditional yields a copy of the last point, so reallocation cannot disturb the fill value.
// Growing {A, B} to 4 gives {A, B, B, B}.
void LineRenderer::setPointCount(std::size_t count) { points.resize(count, points.empty() ? Vec3{} : points.back()); }

void LineRenderer::setPoint(std::size_t index, Vec3 point) {
  if (index < points.size()) points[index] = point;
}

std::vector<Vec3> LineRenderer::worldPoints() const {
  // Returned by value, so callers can change the list freely.
  if (worldSpace) return points;
  std::vector<Vec3> out;
  out.reserve(points.size());
  for (Vec3 p : points) out.push_back(transform().transformPoint(p));
  return out;
}

}  // namespace platform
