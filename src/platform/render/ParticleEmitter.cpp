/*
 * Registers the emitter's fields and its SetEmitting operation by name, so emission can be
 * switched through the registry; no particle is moved or drawn here.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<ParticleEmitter> particleEmitterType("ParticleEmitter", [](auto& t) {
  t.field("emitting", &ParticleEmitter::emitting);
  t.field("rate", &ParticleEmitter::rate);
  t.field("lifetime", &ParticleEmitter::lifetime);
  t.field("speed", &ParticleEmitter::speed);
  t.field("size", &ParticleEmitter::size);
  t.field("color", &ParticleEmitter::color);
  t.operation("SetEmitting", &ParticleEmitter::setEmitting);
});

}  // namespace platform
