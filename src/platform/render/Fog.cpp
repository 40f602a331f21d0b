#include "platform/render/Fog.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<Fog> fogType("Fog", [](auto& t) {
  t.field("on", &Fog::on);
  t.field("start", &Fog::start);
  t.field("end", &Fog::end);
  t.field("color", &Fog::color);
});

Fog* Fog::find() {
  for (Fog* f : engine().scene().findComponents<Fog>())
    if (f->isActiveAndEnabled()) return f;
  return nullptr;
}

float Fog::amount(float distance) const {
  if (!on) return 0;
  if (end <= start) return distance >= start ? 1.0f : 0.0f;
  return clamp01((distance - start) / (end - start));
}

}  // namespace platform
