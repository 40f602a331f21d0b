/*
 * Adds a random draw to the parent list and leaves the bounds check to PlayAudio, so short lists
 * are sometimes silent.
 */
#include "localization/AudioList2.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<AudioList2> audioList2Type("AudioList2", [](auto& t) {
  t.template base<AudioList>();
  t.operation("PlayAudio2", &AudioList2::PlayAudio2);
});

void AudioList2::PlayAudio2() { PlayAudio(platform::engine().random().range(0, kChoices)); }
