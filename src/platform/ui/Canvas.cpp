/*
 * Relates screen pixels to canvas units and keeps each enabled canvas registered with the
 * UiSystem.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace platform {

static const Registration<Canvas> canvasType("Canvas", [](auto& t) { t.field("sortOrder", &Canvas::sortOrder); });

float Canvas::scaleFactor() {
  Vec2 screen = Screen::current().size();
  // The smaller ratio wins: a 1280x1024 screen gives min(0.667, 0.948) = 0.667, and size() is then
  // 1920x1536.
  return std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
}

Vec2 Canvas::size() { return Screen::current().size() / scaleFactor(); }

Canvas* Canvas::of(const SceneObject& object) { return object.getComponentInParent<Canvas>(); }

void Canvas::onEnable() { UiSystem::current().add(*this); }

void Canvas::onDisable() {
  // find() can return null, and then there is nothing to leave.
  if (UiSystem* ui = UiSystem::find()) ui->remove(*this);
}

}  // namespace platform
