// The level's single music player, shared by both generations of the maniac. Only what the
// noise alarm and the maniac call so far.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

class MusicManager : public platform::Component, public platform::SingleInstance<MusicManager> {
 public:
  platform::Ref<platform::AudioSource> AudioSrc;  // found on the object if not set
  std::shared_ptr<platform::AudioClip> DefaultClip;

  // A clip already playing goes on; no clip leaves the music silent.
  void NewMusic(std::shared_ptr<platform::AudioClip> NewClip);
  void Silence();
  void PlayDefault();

  void onCreate() override;
  void onDestroy() override { releaseInstance(this); }
};
