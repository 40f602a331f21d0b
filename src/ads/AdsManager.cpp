/*
 * Loads and shows interstitial and rewarded adverts through the engine's advert service, from one
 * instance kept for the whole game. Start-up is a chain: onLevelStart starts a sequence that, a
 * frame later, reads the settings and initialises the service, and the initialized event then
 * subscribes the handlers and requests the first load of each kind. Failed loads lead to scheduled
 * retries, counted separately per kind, until a load succeeds. When no interstitial is ready a
 * house panel takes its place, while a rewarded request is simply dropped.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "ads/AdsCustomUnit.h"
#include "ads/AdsSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace Ads {

using namespace platform;

static const Registration<AdsManager> adsManagerType("Ads.AdsManager", [](auto& t) {
  t.field("interstitialInterval", &AdsManager::interstitialInterval);
  t.field("adsCustomUnits", &AdsManager::adsCustomUnits);
  t.operation("ShowInterstitial", &AdsManager::ShowInterstitial);
  t.operation("PreLoadInterstitial", &AdsManager::PreLoadInterstitial);
  t.operation("LoadInterstitial", &AdsManager::LoadInterstitial);
  t.operation("LoadRewardedAd", &AdsManager::LoadRewardedAd);
  t.operation("ShowCustomUnit", &AdsManager::ShowCustomUnit);
});

namespace {
constexpr int kLongestBackOffExponent = 6;  // 64 seconds
// The name is the key by which load cancels a pending retry, so each kind needs its own; with a
// shared one, loading an interstitial would cancel the rewarded retry.
const char* retryName(AdUnitKind kind) {
  return kind == AdUnitKind::Interstitial ? "RetryInterstitial" : "RetryRewarded";
}
// Seconds before the next load after `failures` failed loads in a row: 2, 4, ... 64.
float retryDelay(int failures) { return std::ldexp(1.0f, std::clamp(failures, 0, kLongestBackOffExponent)); }
}  // namespace

void AdsManager::onCreate() {
  // The first manager stays for the whole game; a later level's copy takes its object away.
  if (!claimInstance(this)) {
    engine().scene().destroy(object());
    return;
  }
  object().keepAcrossLevels();
}

void AdsManager::onLevelStart() {
  if (instance == this) startSequence(startUp());
}

void AdsManager::onDestroy() {
  // Checked before releaseInstance gives the claim up. A duplicate that lost the claim never
  // started up, so it has no subscriptions to remove.
  if (instance == this) {
    engine().adverts().initialized.unsubscribe(this, &AdsManager::onSdkInitialized);
    listen(AdUnitKind::Interstitial, false);
    listen(AdUnitKind::Rewarded, false);
  }
  releaseInstance(this);
}

Sequence AdsManager::startUp() {
  co_await nextFrame();
  InitializeAdSdk();
}

void AdsManager::InitializeAdSdk() {
  try {
    AdvertService& adverts = engine().adverts();
    const AdsSettings settings = AdsSettings::read(AdsSettings::defaultFile(), engine().log());
    interstitialAdUnitId = settings.interstitialAdUnitId;
    rewardedAdUnitId = settings.rewardedAdUnitId;
    adverts.setUnitId(AdUnitKind::Interstitial, interstitialAdUnitId);
    adverts.setUnitId(AdUnitKind::Rewarded, rewardedAdUnitId);
    // The unit ids and this subscription must be in place before initialize, because
    // onSdkInitialized starts loading at once and the event could otherwise be missed.
    adverts.initialized.subscribe(this, &AdsManager::onSdkInitialized);
    adverts.setSdkKey(settings.sdkKey);
    adverts.initialize();
  } catch (const std::exception& e) {
    engine().log().error(std::string("[AdsManager:InitializeAdSdk] adverts are unavailable: ") + e.what());
  }
}

void AdsManager::onSdkInitialized() {
  engine().adverts().initialized.unsubscribe(this, &AdsManager::onSdkInitialized);
  // Handlers are attached before the load is requested, so that a result arriving during the call
  // is not lost.
  listen(AdUnitKind::Interstitial, true);
  LoadInterstitial();
  listen(AdUnitKind::Rewarded, true);
  LoadRewardedAd();
}

// Displayed, clicked and revenue paid need nothing; an interstitial that was shown waits for
// the next PreLoadInterstitial, a rewarded one loads again as soon as it is closed.
void AdsManager::listen(AdUnitKind kind, bool on) {
  // Repeated calls with the same state change nothing, so handlers are not subscribed twice and
  // onDestroy may switch off a kind that was never switched on.
  if (on == m_listening[static_cast<std::size_t>(kind)]) return;
  m_listening[static_cast<std::size_t>(kind)] = on;
  AdUnitCallbacks& c = engine().adverts().callbacks(kind);
  // One list serves both directions, so whatever is subscribed is also unsubscribed; a new event
  // needs just one line here.
  auto each = [&](auto& event, auto handler) {
    if (on) event.subscribe(this, handler);
    else event.unsubscribe(this, handler);
  };
  each(c.loaded, &AdsManager::onLoaded);
  each(c.loadFailed, &AdsManager::onLoadFailed);
  each(c.displayFailed, &AdsManager::onDisplayFailed);
  if (kind != AdUnitKind::Rewarded) return;
  each(c.hidden, &AdsManager::onRewardedHidden);
  each(c.rewardReceived, &AdsManager::onRewardReceived);
}

int& AdsManager::retryAttempt(AdUnitKind kind) {
  return kind == AdUnitKind::Interstitial ? interstitialRetryAttempt : rewardedRetryAttempt;
}

void AdsManager::load(AdUnitKind kind) {
  cancelScheduled(retryName(kind));  // a load asked for now replaces a pending retry
  engine().adverts().load(kind);
}

void AdsManager::onLoaded(AdUnitKind kind) { retryAttempt(kind) = 0; }

void AdsManager::onLoadFailed(AdUnitKind kind) {
  int& failures = retryAttempt(kind);
  // Counted before the delay is worked out: the first failure waits 2 seconds, the third 8, the
  // sixth and later ones 64. The limit check keeps the counter from overflowing, and onLoaded sets
  // it back to 0.
  if (failures < std::numeric_limits<int>::max()) ++failures;
  schedule(retryName(kind), retryDelay(failures), [this, kind] { load(kind); });
}

void AdsManager::onRewardReceived(AdUnitKind, AdReward reward) {
  engine().log().info("Rewarded user: " + std::to_string(reward.amount) + " " + reward.label);
  if (onReward) onReward();
}

void AdsManager::ShowRewarded(std::function<void()> callback) {
  AdvertService& adverts = engine().adverts();
  if (!adverts.isReady(AdUnitKind::Rewarded)) {
    // An earlier requester's callback must not be paid by a stray reward for this one.
    onReward = nullptr;
    engine().log().info("Rewarded ad not ready");
    return;
  }
  // Stored before show, so that a reward raised during the call already finds its callback.
  onReward = std::move(callback);
  adverts.show(AdUnitKind::Rewarded);
}

bool AdsManager::CanShowAd() const {
  // Measured in real time, and the bound is inclusive: with an interval of 60 and the last advert
  // at 100, the next may show from 160 on.
  return engine().clock().realTime() - _lastAdTime >= interstitialInterval;
}

void AdsManager::ShowInterstitial() {
  if (!CanShowAd()) return;
  AdvertService& adverts = engine().adverts();
  if (adverts.isReady(AdUnitKind::Interstitial)) adverts.show(AdUnitKind::Interstitial);
  else ShowCustomUnit();
  // A house advert restarts the interval just as a network one does, while a call refused by
  // CanShowAd leaves it running.
  _lastAdTime = engine().clock().realTime();
}

void AdsManager::ShowCustomUnit() {
  std::vector<AdsCustomUnit*> live;
  for (const Ref<AdsCustomUnit>& unit : adsCustomUnits)
    if (unit) live.push_back(unit.get());
  // All panels go off before one comes on, so a panel still showing gives the game back first.
  // Otherwise the new one would remember the time scale of 0 set by the old one and restore that
  // on closing. It also means that a panel chosen twice in a row starts afresh.
  for (AdsCustomUnit* unit : live) unit->object().setActive(false);
  if (live.empty()) return;
  const int chosen = engine().random().range(0, static_cast<int>(live.size()));
  live[static_cast<std::size_t>(chosen)]->object().setActive(true);
}

}  // namespace Ads
