#include "ads/AdsGetReward.h"

#include "ads/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace Ads {

using namespace platform;

static const Registration<AdsGetReward> adsGetRewardType("Ads.AdsGetReward", [](auto& t) {
  t.field("onReward", &AdsGetReward::onReward);
  t.operation("RequestReward", &AdsGetReward::RequestReward);
});

void AdsGetReward::onLevelStart() { _adsManager = AdsManager::Instance(); }

void AdsGetReward::RequestReward() {
  if (!_adsManager) {
    engine().log().error("[AdsGetReward:RequestReward] There is no AdsManager: rewarded adverts are unavailable");
    return;
  }
  // The manager outlives this level; a reward that arrives after it is gone pays no one.
  _adsManager->ShowRewarded([self = Ref<AdsGetReward>(this)] {
    if (self) self->onReward.invoke();
  });
}

}  // namespace Ads
