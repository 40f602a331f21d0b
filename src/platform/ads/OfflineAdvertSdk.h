// The SDK of a build without an advert network (the desktop build): it starts at once and
// needs no key or unit identifiers, and no unit ever loads, so an interstitial request always
// falls back to a house advert and a rewarded one is never ready.
#pragma once

#include "platform/ads/AdvertService.h"

namespace platform {

class OfflineAdvertSdk final : public AdvertSdk {
 public:
  explicit OfflineAdvertSdk(Log& log) : m_log(log) {}

  void setKey(const std::string&) override {}
  void setUnitId(AdUnitKind, const std::string&) override {}
  void initialize() override;
  void load(AdUnitKind kind) override { report(kind, AdReport::LoadFailed); }
  bool isReady(AdUnitKind) const override { return false; }
  void show(AdUnitKind kind) override { report(kind, AdReport::DisplayFailed); }

 private:
  Log& m_log;
};

}  // namespace platform
