#include "classic/maniac/MusicManager.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<MusicManager> musicManagerType("MusicManager", [](auto& t) {
  t.field("AudioSrc", &MusicManager::AudioSrc);
  t.field("DefaultClip", &MusicManager::DefaultClip);
  t.operation("Silence", &MusicManager::Silence);
  t.operation("PlayDefault", &MusicManager::PlayDefault);
});

void MusicManager::onCreate() {
  claimInstance(this, "More than one MusicManager");
  if (!AudioSrc) AudioSrc = object().getComponent<AudioSource>();
}

void MusicManager::NewMusic(std::shared_ptr<AudioClip> NewClip) {
  if (!AudioSrc) return;
  if (NewClip && AudioSrc->clip == NewClip && AudioSrc->isPlaying()) return;
  AudioSrc->clip = std::move(NewClip);
  AudioSrc->play();
}

void MusicManager::Silence() { NewMusic(nullptr); }

void MusicManager::PlayDefault() { NewMusic(DefaultClip); }
