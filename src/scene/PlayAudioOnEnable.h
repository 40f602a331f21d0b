// Plays a sound each time its object is switched on (a radio that a story step shows).
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class PlayAudioOnEnable : public platform::Component {
 public:
  platform::Ref<platform::AudioSource> Audio;

  void onEnable() override;
};
