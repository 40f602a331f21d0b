// Footsteps of an animated character (the watchdog, a figure walking a timeline): its walk's
// animation events play the left and right step sounds, overlapping as steps do.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class FootStepAudio : public platform::Component {
 public:
  std::shared_ptr<platform::AudioClip> leftStep;
  std::shared_ptr<platform::AudioClip> rightStep;
  platform::Ref<platform::AudioSource> footSource;  // found on the object when created

  void PlayLeftStep();
  void PlayRightStep();

  void onCreate() override;

 private:
  void play(const std::shared_ptr<platform::AudioClip>& step);
};
