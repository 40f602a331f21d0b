// The level's single music player, shared by both generations of the maniac. Only what the
// noise alarm, the maniac and the options panel call so far: the music and effects volumes
// are kept in the preferences and set on the mixer in decibels.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Slider.h"

class MusicManager : public platform::Component, public platform::SingleInstance<MusicManager> {
 public:
  platform::Ref<platform::AudioSource> AudioSrc;  // found on the object if not set
  std::shared_ptr<platform::AudioClip> DefaultClip;
  // The options panel's sliders, shown the stored volumes when the level starts; may be absent.
  platform::Ref<platform::Slider> MusicSlider;
  platform::Ref<platform::Slider> EffectsSlider;

  // 20 log10(volume), volume held to 0..1; silence (0 or less) is the mixer's lowest level.
  static float decibelsOf(float volume);

  // A clip already playing goes on; no clip leaves the music silent.
  void NewMusic(std::shared_ptr<platform::AudioClip> NewClip);
  void Silence();
  void PlayDefault();
  void ChangeVolume(float volume);
  void ChangeEffectsVolume(float volume);

  void onCreate() override;
  void onLevelStart() override;
  void onDestroy() override { releaseInstance(this); }
};
