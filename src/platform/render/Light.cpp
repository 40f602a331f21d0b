/*
 * Registers the light kinds and fields, enlists lights with the render world while they are
 * enabled, and computes direction and fall-off.
 */
#include "platform/render/Light.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

namespace platform {

static const EnumRegistration<LightKind> lightKinds("LightKind", {{"Directional", LightKind::Directional},
                                                                  {"Point", LightKind::Point},
                                                                  {"Spot", LightKind::Spot}});

static const Registration<Light> lightType("Light", [](auto& t) {
  t.field("kind", &Light::kind);
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
  t.field("spotAngle", &Light::spotAngle);
  t.field("shadows", &Light::shadows);
});

Vec3 Light::direction() const { return transform().forward(); }

void Light::onEnable() { RenderWorld::enlist(*this); }

void Light::onDisable() { RenderWorld::delist(*this); }

float Light::attenuation(float distance) const {
  if (kind == LightKind::Directional) return 1;
  // Avoids a division by zero; such a light gives nothing even at distance 0.
  if (range <= 0) return 0;
  // With range 10, distance 5 gives t = 0.5 and a quarter of the light. Without the clamp the
  // square would grow again beyond the range.
  float t = clamp01(distance / range);
  // Quadratic fall-off that reaches exactly zero at the range.
  return (1 - t) * (1 - t);
}

}  // namespace platform
