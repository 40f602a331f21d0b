// The level's single music player, shared by both generations of the maniac: the level's
// normal music loops, alert and chase tracks play once over it, and the pause menu holds every
// track but the normal one. It also keeps the music and effects volumes of the options panel
// in the preferences and sets them on the mixer in decibels.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Slider.h"

class MusicManager : public platform::Component, public platform::SingleInstance<MusicManager> {
 public:
  static constexpr float kFullVolume = 1.0f;

  // Raised with true when the game pauses and false when it resumes (the newer levels' sounds
  // follow it).
  platform::Event<bool> OnAudioPaused;

  // Level data
  platform::Ref<platform::AudioSource> AudioSrc;  // found on the object if not set
  std::shared_ptr<platform::AudioClip> DefaultClip;
  // The options panel's sliders, shown the stored volumes when the level starts; may be absent.
  platform::Ref<platform::Slider> MusicSlider;
  platform::Ref<platform::Slider> EffectsSlider;

  // 20 log10(volume), volume held to 0..1; silence (0 or less, or no number) is the mixer's
  // lowest level.
  static float decibelsOf(float volume);

  // The normal music, looping.
  void PlayDefault();
  // Played once; a clip already playing goes on; no clip leaves the music silent. (Code only:
  // an operation of level data takes no clip.)
  void NewMusic(std::shared_ptr<platform::AudioClip> NewClip);
  void Silence();
  // The current clip again.
  void Continue();
  // Holds and gives back every track but the normal music, then tells the listeners.
  void GamePaused();
  void GameUnpaused();
  // Slider handlers: the volume (0..1) is stored and set on the mixer; no number is refused.
  void ChangeVolume(float NewVolume);
  void ChangeEffectsVolume(float NewVolume);

  // For bots and tests.
  bool playsDefault() const;

  void onCreate() override;
  void onLevelStart() override;
  void onDestroy() override { releaseInstance(this); }

 private:
  bool m_heldByPause = false;  // the pause stopped a track that must resume with the game
};
