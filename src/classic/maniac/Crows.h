// A flock of crows that flies up with a caw when the player comes by, raising the alarm unless
// one already runs.
#pragma once

#include <memory>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class Crows : public platform::Component {
 public:
  platform::Ref<platform::ClipPlayer> Anim;
  std::shared_ptr<platform::AnimationClip> AnimClip;
  platform::Ref<platform::AudioSource> Audio;
  std::shared_ptr<platform::AudioClip> AudioClip;

  void Trigger();
};
