// The one advert manager of the game: it survives level changes, starts the advert SDK one
// frame after its level starts, keeps an interstitial and a rewarded unit loaded (a failed
// load is tried again after 2, 4, 8, 16, 32, then 64 seconds), shows an interstitial at most
// once per interval (a house advert when none is ready) and rewarded adverts whose reward
// calls back the requester.
#pragma once

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/ads/AdvertService.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace Ads {

class AdsCustomUnit;

class AdsManager : public platform::Component, public platform::SingleInstance<AdsManager> {
 public:
  float interstitialInterval = 60;
  std::vector<platform::Ref<AdsCustomUnit>> adsCustomUnits;
  // From the advert settings (AdsSettings) when the SDK starts.
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;

  static AdsManager* Instance() { return instance; }

  void ShowRewarded(std::function<void()> onReward);
  void ShowInterstitial();
  void PreLoadInterstitial() { LoadInterstitial(); }
  void LoadInterstitial() { load(platform::AdUnitKind::Interstitial); }
  void LoadRewardedAd() { load(platform::AdUnitKind::Rewarded); }
  // Whether `interstitialInterval` seconds of real time have passed since the last interstitial.
  bool CanShowAd() const;
  // Hides every house advert, then shows one chosen at random (those already destroyed are
  // passed over).
  void ShowCustomUnit();

  void onCreate() override;
  void onLevelStart() override;
  void onDestroy() override;

 private:
  platform::Sequence startUp();
  void InitializeAdSdk();
  void onSdkInitialized();
  void listen(platform::AdUnitKind kind, bool on);
  void load(platform::AdUnitKind kind);
  int& retryAttempt(platform::AdUnitKind kind);
  void onLoaded(platform::AdUnitKind kind);
  void onLoadFailed(platform::AdUnitKind kind);
  void onDisplayFailed(platform::AdUnitKind kind) { load(kind); }
  void onRewardedHidden(platform::AdUnitKind kind) { load(kind); }
  void onRewardReceived(platform::AdUnitKind kind, platform::AdReward reward);

  // Real time (the engine's monotonic clock, which a changed system date cannot move) of the
  // last interstitial request that passed the interval.
  double _lastAdTime = -std::numeric_limits<double>::infinity();
  std::function<void()> onReward;
  std::array<bool, platform::kAdUnitKindCount> m_listening{};
};

}  // namespace Ads
