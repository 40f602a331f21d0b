#include "classic/maniac/Bell.h"

#include <cmath>

#include "classic/interactions/Interactive.h"
#include "classic/maniac/Noise.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<Bell> bellType("Bell", [](auto& t) {
  t.field("Audio", &Bell::Audio);
  t.field("Cooldown", &Bell::Cooldown);
  t.field("MustBeUnused", &Bell::MustBeUnused);
  t.field("Waiting", &Bell::Waiting);
  t.operation("MakeNoise", &Bell::MakeNoise);
});

void Bell::tick(float dt) {
  // Held at zero once it may ring: counting on below would take a float to where a frame's
  // time is lost in it over a long session.
  if (Waiting > 0) Waiting -= dt;
}

void Bell::MakeNoise() {
  // A wait that is no number would never fall to zero and silence the bell for good.
  if (!(Waiting <= 0) && std::isfinite(Waiting)) return;
  if (MustBeUnused && MustBeUnused->Used) return;
  if (Audio) Audio->play();
  if (Noise::instance) Noise::instance->MakeNoise(false, true, true);
  Waiting = std::isfinite(Cooldown) ? Cooldown : 0;
}
