/*
 * Finds the first shown fog among those enlisted with the render world and computes how much it
 * hides at a distance.
 */
#include "platform/render/Fog.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

namespace platform {

static const Registration<Fog> fogType("Fog", [](auto& t) {
  t.field("on", &Fog::on);
  t.field("start", &Fog::start);
  t.field("end", &Fog::end);
  t.field("color", &Fog::color);
});

Fog* Fog::find() {
  RenderWorld* world = RenderWorld::find();
  return world ? world->list<Fog>().findFirst([](Fog& f) { return isShown(f); }) : nullptr;
}

void Fog::onEnable() { RenderWorld::enlist(*this); }

void Fog::onDisable() { RenderWorld::delist(*this); }

float Fog::amount(float distance) const {
  if (!on) return 0;
  // Keeps a zero or negative span out of the division below.
  if (end <= start) return distance >= start ? 1.0f : 0.0f;
  // With start 10 and end 30, distance 15 gives 0.25.
  return clamp01((distance - start) / (end - start));
}

}  // namespace platform
