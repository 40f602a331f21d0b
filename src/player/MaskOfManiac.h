// A cosmetic mask for the maniac, earned by finishing a level fast: the reward object hides
// once the mask is owned, and taking it plays the notice and records it for good.
#pragma once

#include <string>

#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class MaskOfManiac : public platform::Component {
 public:
  std::string MaskName;  // the preference key of the mask
  platform::Ref<platform::ClipPlayer> Notification;
  platform::Ref<platform::AudioSource> NotificationSrc;

  void TakeMask();
  bool owned() const;

  void onLevelStart() override;
};
