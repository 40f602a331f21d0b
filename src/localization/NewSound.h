// A one-shot sound object: it plays one clip and removes itself once the clip has ended
// (a paused sound, as in the pause menu, has not ended).
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class NewSound : public platform::Component {
 public:
  platform::Ref<platform::AudioSource> Source;

  void PlaySound(std::shared_ptr<platform::AudioClip> Clip);

  void onCreate() override;
  void tick(float dt) override;
};
