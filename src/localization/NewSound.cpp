/*
 * Plays a clip on an audio source and destroys its own object at the first tick that finds the
 * source neither playing nor paused. PlaySound must therefore come before that tick; without a
 * source the object goes at once.
 */
#include "localization/NewSound.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<NewSound> newSoundType("NewSound", [](auto& t) {
  t.field("Source", &NewSound::Source);
});

void NewSound::onCreate() {
  if (!Source) Source = object().getComponent<platform::AudioSource>();
}

void NewSound::PlaySound(std::shared_ptr<platform::AudioClip> Clip) {
  if (!Source) return;
  Source->clip = std::move(Clip);
  Source->play();
}

void NewSound::tick(float) {
  if (Source && (Source->isPlaying() || Source->isPaused())) return;
  platform::engine().scene().destroy(object());
}
