/*
 * Plays the advert network's part: each finish or fail call first updates the ready flag that
 * isReady() answers from, then reports the outcome.
 */
#include "support/ScriptedAdvertSdk.h"

#include <memory>
#include <stdexcept>

namespace testing_support {

using namespace platform;

ScriptedAdvertSdk& ScriptedAdvertSdk::install(Engine& engine) {
  auto sdk = std::make_unique<ScriptedAdvertSdk>();
  // Taken before the move, which hands over ownership but leaves the object where it is.
  ScriptedAdvertSdk& kept = *sdk;
  engine.adverts().installSdk(std::move(sdk));
  return kept;
}

void ScriptedAdvertSdk::initialize() {
  // Set before the throw, so a test can see the request even when it fails.
  initializeAsked = true;
  if (failInitialize) throw std::runtime_error("no advert network");
}

void ScriptedAdvertSdk::finishLoad(Kind kind, bool loaded) {
  m_ready[index(kind)] = loaded;
  report(kind, loaded ? AdReport::Loaded : AdReport::LoadFailed);
}

void ScriptedAdvertSdk::finishShow(Kind kind, AdReward reward) {
  m_ready[index(kind)] = false;
  report(kind, AdReport::Displayed);
  if (kind == Kind::Rewarded) report(kind, AdReport::RewardReceived, std::move(reward));
  report(kind, AdReport::Hidden);
}

void ScriptedAdvertSdk::failShow(Kind kind) {
  m_ready[index(kind)] = false;
  report(kind, AdReport::DisplayFailed);
}

}  // namespace testing_support
