// Plays its object's animation, and a sound, once another usable object has been used.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Interactive;

class PlayAnimAfterUse : public platform::Component {
 public:
  platform::Ref<Interactive> Ref;
  platform::Ref<platform::AudioSource> AudioSrc;  // found on the object if not set
  std::shared_ptr<platform::AudioClip> Clip;
  bool Used = false;  // fired

  void onLevelStart() override;
  void tick(float dt) override;
};
