/*
 * Swaps the clip on an audio source for the recording of the same name in the chosen language and
 * plays it after a delay. onLevelStart takes the name from the clip the source holds and loads
 * both recordings in advance; speakAfterDelay picks one only when the wait is over, so a language
 * change during the delay still counts.
 */
#include "localization/Say.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/Resources.h"
#include "shell/Settings.h"

static const platform::Registration<Say> sayType("Say", [](auto& t) {
  t.field("AudioSrc", &Say::AudioSrc);
  t.field("CharacterName", &Say::CharacterName);
  t.field("Delay", &Say::Delay);
});

void Say::onCreate() {
  if (!AudioSrc) AudioSrc = object().getComponent<platform::AudioSource>();
}

void Say::onLevelStart() {
  if (!AudioSrc || !AudioSrc->clip) return;
  const std::string folder = "Voice acting/" + CharacterName + "/";
  const std::string& line = AudioSrc->clip->name();
  auto& resources = platform::engine().resources();
  // One slot per language, filled or not, so the index stays the language.
  Clips = {resources.loadIfPresent<platform::AudioClip>(folder + "Rus/" + line),
           resources.loadIfPresent<platform::AudioClip>(folder + "Eng/" + line)};
  startSequence(speakAfterDelay());
}

platform::Sequence Say::speakAfterDelay() {
  co_await platform::wait(Delay);
  // The index is not checked here, so LanguageNum must give 0 or 1.
  auto clip = Clips[static_cast<std::size_t>(Settings::LanguageNum())];
  // The source is tested again because it may have gone during the wait. A missing recording means
  // silence, not the other language.
  if (!AudioSrc || !clip) co_return;
  AudioSrc->clip = std::move(clip);
  AudioSrc->play();
}
