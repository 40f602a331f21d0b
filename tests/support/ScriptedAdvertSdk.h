// An advert SDK for tests: it records what it is asked and loads, fails, shows and rewards
// only when the test says so. Its reports go through the service's queue like a real SDK's.
#pragma once

#include <array>
#include <string>

#include "platform/ads/AdvertService.h"
#include "platform/core/Engine.h"

namespace testing_support {

class ScriptedAdvertSdk final : public platform::AdvertSdk {
 public:
  using Kind = platform::AdUnitKind;

  // Installs a new one in the running engine's advert service and returns it.
  static ScriptedAdvertSdk& install(platform::Engine& engine);

  std::string key;
  std::array<std::string, platform::kAdUnitKindCount> unitIds;
  bool initializeAsked = false;
  bool failInitialize = false;  // initialize() throws, as an SDK without its network might
  std::array<int, platform::kAdUnitKindCount> loadsAsked{};
  std::array<int, platform::kAdUnitKindCount> showsAsked{};

  int loads(Kind kind) const { return loadsAsked[index(kind)]; }
  int shows(Kind kind) const { return showsAsked[index(kind)]; }

  // The script: each reports as the SDK would (from any thread).
  void finishInitialize() { reportInitialized(); }
  void finishLoad(Kind kind, bool loaded);
  // Displayed, then (rewarded units) the reward, then hidden; the unit is spent.
  void finishShow(Kind kind, platform::AdReward reward = {"coins", 1});
  void failShow(Kind kind);
  void sendReward(platform::AdReward reward) { report(Kind::Rewarded, platform::AdReport::RewardReceived, reward); }

  void setKey(const std::string& k) override { key = k; }
  void setUnitId(Kind kind, const std::string& id) override { unitIds[index(kind)] = id; }
  void initialize() override;
  void load(Kind kind) override { ++loadsAsked[index(kind)]; }
  bool isReady(Kind kind) const override { return m_ready[index(kind)]; }
  void show(Kind kind) override { ++showsAsked[index(kind)]; }

 private:
  static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind); }
  std::array<bool, platform::kAdUnitKindCount> m_ready{};
};

}  // namespace testing_support
