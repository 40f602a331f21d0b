/*
 * Ties a drawable widget to its surroundings: onCreate() gives the object a RectTransform and
 * makes sure the UiSystem exists, and enabling or disabling adds the widget there or removes it.
 * Draw colour, visibility and hit tests are worked out from the current parents on each call, so
 * nothing is refreshed when a canvas or group changes.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

static const Registration<Graphic> graphicType("Graphic", [](auto& t) {
  t.field("color", &Graphic::color);
  t.field("hitTestable", &Graphic::hitTestable);
  t.operation("SetAlpha", &Graphic::setAlpha);
});

void Graphic::onCreate() {
  object().getOrAddComponent<RectTransform>();
  // Pointers reach widgets through the interface's routing, which starts with the first one.
  UiSystem::current();
}

void Graphic::setAlpha(float value) {
  if (std::isfinite(value)) color.a = clamp01(value);
}

RectTransform* Graphic::rect() const { return object().getComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return Canvas::of(object()); }

void Graphic::onEnable() { UiSystem::current().add(*this); }

void Graphic::onDisable() {
  if (UiSystem* ui = UiSystem::find()) ui->remove(*this);
}

Color Graphic::drawColor() const {
  Color c = color;
  // Alpha 0.8 under two groups of 0.5 draws at 0.2; the stored colour stays as it was.
  c.a *= CanvasGroup::alphaOf(object());
  return c;
}

bool Graphic::drawn() const { return isActiveAndEnabled() && canvas() != nullptr; }

bool Graphic::catchesPointerAt(Vec2 screen) const {
  // Alpha plays no part here, so a fully transparent widget can still catch pointers.
  if (!hitTestable || !drawn() || !CanvasGroup::allowsHitTesting(object())) return false;
  const RectTransform* r = rect();
  return r && r->containsScreenPoint(screen);
}

}  // namespace platform
