// A bell over a door that rings, and raises the alarm, when the player passes; it rings at most
// once per cooldown, and not at all once it has been muffled (MustBeUnused used).
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class Interactive;

class Bell : public platform::Component {
 public:
  // Level data
  platform::Ref<platform::AudioSource> Audio;
  float Cooldown = 0;  // seconds
  platform::Ref<Interactive> MustBeUnused;

  // Working state
  float Waiting = 0;  // seconds until it may ring again

  void MakeNoise();

  void tick(float dt) override;
};
