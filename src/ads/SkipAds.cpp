/*
 * Registers SkipAds with its two hooks as fields and its two skips as operations.
 */
#include "ads/SkipAds.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<SkipAds> skipAdsType("SkipAds", [](auto& t) {
  t.field("SkipLockBox", &SkipAds::SkipLockBox);
  t.field("Safe", &SkipAds::Safe);
  t.operation("SkipLoker", &SkipAds::SkipLoker);
  t.operation("SkipSafe", &SkipAds::SkipSafe);
});
