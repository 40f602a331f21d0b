// The player's one line under the mill stairs: hiding there with the rope while the maniac is
// in the house, Eugene thinks aloud once.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class TriggerSpace;

class EugeneUnderStairs : public platform::Component {
 public:
  // Level data
  int RopeID = -1;  // item number
  std::shared_ptr<platform::AudioClip> Clip;

  // Working state
  bool Said = false;

  void Trigger();

  void onCreate() override;
  void tick(float dt) override;

 private:
  platform::Ref<TriggerSpace> m_volume;  // the trigger volume on the same object
};
