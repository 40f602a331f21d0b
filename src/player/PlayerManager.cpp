#include "player/PlayerManager.h"

#include "classic/interactions/TriggerSpace.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<PlayerManager::Point> pointType("PlayerManager.Point", [](auto& t) {
  t.field("list", &PlayerManager::Point::list);
});

static const Registration<PlayerManager::Deaths> deathsType("PlayerManager.Deaths", [](auto& t) {
  t.field("list", &PlayerManager::Deaths::list);
});

static const Registration<PlayerManager> playerManagerType("PlayerManager", [](auto& t) {
  t.field("PlayerName", &PlayerManager::PlayerName);
  t.field("BlackFade", &PlayerManager::BlackFade);
  t.field("FadeTime", &PlayerManager::FadeTime);
  t.field("StartWithFadeOut", &PlayerManager::StartWithFadeOut);
  t.field("ElectricityEffect", &PlayerManager::ElectricityEffect);
  t.field("ElectricityEffectClip", &PlayerManager::ElectricityEffectClip);
  t.field("GasEffectClip", &PlayerManager::GasEffectClip);
  t.field("GetDamageClip", &PlayerManager::GetDamageClip);
  t.field("BloodIntensive", &PlayerManager::BloodIntensive);
  t.field("HideForLetter", &PlayerManager::HideForLetter);
  t.field("HideAfterDeath", &PlayerManager::HideAfterDeath);
  t.field("ShowAfterDeath", &PlayerManager::ShowAfterDeath);
  t.field("DropItemsAfterDeath", &PlayerManager::DropItemsAfterDeath);
  t.field("RefreshObjectsAfterDeath", &PlayerManager::RefreshObjectsAfterDeath);
  t.field("LooseWindow", &PlayerManager::LooseWindow);
  t.field("WinnerWindow", &PlayerManager::WinnerWindow);
  t.field("GoodEnding", &PlayerManager::GoodEnding);
  t.field("BadEnding", &PlayerManager::BadEnding);
  t.field("TriggerGoodEnding", &PlayerManager::TriggerGoodEnding);
  t.field("TriggerBadEnding", &PlayerManager::TriggerBadEnding);
  t.field("TimeText", &PlayerManager::TimeText);
  t.field("TimeForReward", &PlayerManager::TimeForReward);
  t.field("Reward", &PlayerManager::Reward);
  t.field("DeadMax", &PlayerManager::DeadMax);
  t.field("WaitAfterPunch", &PlayerManager::WaitAfterPunch);
  t.field("isMobile", &PlayerManager::isMobile);
  t.field("BloodCounter", &PlayerManager::BloodCounter);
  t.field("DeathCounter", &PlayerManager::DeathCounter);
  t.field("FinishedGame", &PlayerManager::FinishedGame);
  t.field("IsDead", &PlayerManager::IsDead);
  t.field("PlayTime", &PlayerManager::PlayTime);
  t.operation("Damage", &PlayerManager::Damage);
  t.operation("Punched", &PlayerManager::Punched);
  t.operation("Electricity", &PlayerManager::Electricity);
  t.operation("Gas", &PlayerManager::Gas);
  t.operation("ElectricityPermaDeath", &PlayerManager::ElectricityPermaDeath);
  t.operation("GasPermaDeath", &PlayerManager::GasPermaDeath);
  t.operation("PermaDeath", &PlayerManager::PermaDeath);
  t.operation("Fade", &PlayerManager::Fade);
  t.operation("InstaFade", &PlayerManager::InstaFade);
  t.operation("Dead", &PlayerManager::Dead);
  t.operation("EndGame", &PlayerManager::EndGame);
  t.operation("ShowLetter", &PlayerManager::ShowLetter);
  t.operation("HideLetter", &PlayerManager::HideLetter);
  t.operation("SetPlayerState", &PlayerManager::SetPlayerState);
  t.operation("EnableCursor", &PlayerManager::EnableCursor);
  t.operation("ChangeFog", &PlayerManager::ChangeFog);
});

void PlayerManager::Damage() {}
void PlayerManager::Punched() {}
void PlayerManager::Electricity() {}
void PlayerManager::Gas() {}
void PlayerManager::ElectricityPermaDeath() {}
void PlayerManager::GasPermaDeath() {}
void PlayerManager::PermaDeath() {}
void PlayerManager::Fade(bool) {}
void PlayerManager::InstaFade(bool) {}
void PlayerManager::Dead() {}
void PlayerManager::EndGame() {}
void PlayerManager::ShowLetter(SceneObject*) {}
void PlayerManager::HideLetter() {}
bool PlayerManager::IsShowLetter() const { return false; }
bool PlayerManager::IsShocked() const { return false; }
void PlayerManager::SetPlayerState(bool) {}
void PlayerManager::EnableCursor(bool) {}
void PlayerManager::ChangeFog() {}
std::string PlayerManager::playTimeText(float) { return {}; }
bool PlayerManager::loseWindowShown() const { return false; }
bool PlayerManager::winWindowShown() const { return false; }
int PlayerManager::bloodOverlayShown() const { return -1; }
void PlayerManager::onCreate() { claimInstance(this, "More than one PlayerManager"); }
void PlayerManager::onLevelStart() {}
void PlayerManager::tick(float) {}
void PlayerManager::showBlood() {}
void PlayerManager::disablePlayer(bool) {}
void PlayerManager::shock(const std::shared_ptr<AudioClip>&, bool) {}
void PlayerManager::permaDeath(const std::shared_ptr<AudioClip>&, bool) {}
void PlayerManager::finishFade() {}
void PlayerManager::setFadeAlpha() {}
void PlayerManager::respawn() {}
void PlayerManager::refreshObjects() {}
void PlayerManager::applyDeathEntries() {}
Sequence PlayerManager::punchedSequence() { co_return; }
Sequence PlayerManager::wakeUp() { co_return; }
void PlayerManager::winLevel(const std::string&) {}
void PlayerManager::showEnding(bool) {}
void PlayerManager::writePlayTime() {}
void PlayerManager::checkReward() {}
bool PlayerManager::touchInput() const { return false; }
void PlayerManager::showCursor() {}
