/*
 * Enters the listener in the audio system while it is enabled; leaving copes with a system that
 * can no longer be found.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<AudioListener> audioListenerType("AudioListener", [](auto&) {});

void AudioListener::onEnable() { engine().system<AudioSystem>().add(*this); }

void AudioListener::onDisable() {
  if (auto* system = engine().findSystem<AudioSystem>()) system->remove(*this);
}

}  // namespace platform
