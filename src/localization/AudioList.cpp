/*
 * Registers the list and its entries by name, and plays an entry by pointing the object's one
 * source at it, so a new call replaces the clip before it.
 */
#include "localization/AudioList.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<AudioData> audioDataType("AudioData", [](auto& t) {
  t.field("clip", &AudioData::clip);
  t.field("volume", &AudioData::volume);
});

static const platform::Registration<AudioList> audioListType("AudioList", [](auto& t) {
  t.field("audioData", &AudioList::audioData);
  t.operation("PlayAudio", &AudioList::PlayAudio);
});

void AudioList::onLevelStart() { audioSource = object().getComponent<platform::AudioSource>(); }

void AudioList::PlayAudio(int index) {
  // A missing source is as quiet as a bad index; onLevelStart looks it up.
  if (index < 0 || static_cast<std::size_t>(index) >= audioData.size() || !audioSource) return;
  const AudioData& entry = audioData[static_cast<std::size_t>(index)];
  audioSource->clip = entry.clip;
  audioSource->volume = entry.volume;
  audioSource->play();
}
