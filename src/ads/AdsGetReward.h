// The level's way to a rewarded advert: a button calls RequestReward, and when the player has
// watched the advert the `onReward` hook runs (a puzzle skip, for instance).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace Ads {

class AdsManager;

class AdsGetReward : public platform::Component {
 public:
  platform::EventHook onReward;

  void RequestReward();

  void onLevelStart() override;

 private:
  platform::Ref<AdsManager> _adsManager;
};

}  // namespace Ads
