// Fades one audio source between two volumes at a steady rate (a radio turned down while a
// line is spoken, and up again).
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class ChangeVolume : public platform::Component {
 public:
  enum class State { Min = 0, Max = 1 };

  platform::Ref<platform::AudioSource> Audio;
  float MinVolume = 0;
  float MaxVolume = 1;
  float TimeToChange = 0.2f;
  State VolumeState = State::Min;
  float Step = 0;  // volume per second

  void SetMax() { VolumeState = State::Max; }
  void SetMin() { VolumeState = State::Min; }
  void Change() { VolumeState = VolumeState == State::Max ? State::Min : State::Max; }

  void onLevelStart() override;
  void tick(float dt) override;
};
