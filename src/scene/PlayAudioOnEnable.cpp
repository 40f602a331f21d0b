/*
 * Starts the linked audio source from the enable callback, so switching the object off and on
 * plays it again; without a source it stays silent.
 */
#include "scene/PlayAudioOnEnable.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<PlayAudioOnEnable> playAudioOnEnableType("PlayAudioOnEnable", [](auto& t) {
  t.field("Audio", &PlayAudioOnEnable::Audio);
});

void PlayAudioOnEnable::onEnable() {
  if (Audio) Audio->play();
}
