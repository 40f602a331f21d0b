// The skips a rewarded advert grants in a classic level: the level data binds SkipLockBox and
// Safe to the lock box's and the safe's skip, and an AdsGetReward hook calls these. The first
// one created is `instance`; later ones leave it without a word.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/SingleInstance.h"

class SkipAds : public platform::Component, public platform::SingleInstance<SkipAds> {
 public:
  platform::EventHook SkipLockBox;
  platform::EventHook Safe;

  void SkipLoker() { SkipLockBox.invoke(); }
  void SkipSafe() { Safe.invoke(); }

  void onCreate() override { claimInstance(this); }
  void onDestroy() override { releaseInstance(this); }
};
