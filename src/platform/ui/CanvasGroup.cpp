/*
 * Combines the enabled groups on an object and its ancestors: alphas multiply, while each flag
 * holds only if every group allows it. The queries walk up to the root through eachGroup() and
 * cache nothing, so a changed group counts from the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<CanvasGroup> canvasGroupType("CanvasGroup", [](auto& t) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksHitTesting", &CanvasGroup::blocksHitTesting);
  t.operation("SetAlpha", &CanvasGroup::setAlpha);
});

void CanvasGroup::setAlpha(float value) {
  // NaN or infinity leaves the old alpha in place.
  if (std::isfinite(value)) alpha = clamp01(value);
}

template <class F>
static void eachGroup(const SceneObject& object, F&& fn) {
  for (const SceneObject* o = &object; o; o = o->parentObject())
    for (CanvasGroup* g : o->getComponents<CanvasGroup>())
      if (g->enabled()) fn(*g);
}

float CanvasGroup::alphaOf(const SceneObject& object) {
  float a = 1;
  // Clamped here too, since the field can be written without setAlpha(): alphas 0.5 and 2 give
  // 0.5, not 1.
  eachGroup(object, [&](const CanvasGroup& g) { a *= clamp01(g.alpha); });
  return a;
}

bool CanvasGroup::allowsInteraction(const SceneObject& object) {
  bool ok = true;
  eachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::allowsHitTesting(const SceneObject& object) {
  bool ok = true;
  eachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksHitTesting; });
  return ok;
}

}  // namespace platform
