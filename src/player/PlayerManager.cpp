/*
 * Turns hits into blood overlays, black screens, respawns and death, and closes the level with its
 * windows and saved progress. The darkening fade is the hub: hits that knock the player out lead
 * to one, tick runs it to its end, and finishFade then picks the lose window or a respawn from
 * BloodCounter. A respawn puts the level's objects in order behind the black picture, and wakeUp
 * later gives control back and clears the screen. IsFading, FadeOut and Waiting describe a single
 * running fade, so a new one replaces the old.
 */
#include "player/PlayerManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "classic/interactions/Interactive.h"
#include "classic/interactions/TriggerSpace.h"
#include "classic/inventory/Inventory.h"
#include "classic/maniac/ManiacLogic.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"
#include "platform/input/Input.h"
#include "platform/render/Fog.h"
#include "player/FP_Controller.h"
#include "player/MaskOfManiac.h"
#include "player/PlayerHead.h"

using namespace platform;

static const Registration<PlayerManager::Point> pointType("PlayerManager.Point", [](auto& t) {
  t.field("list", &PlayerManager::Point::list);
});

static const Registration<PlayerManager::Deaths> deathsType("PlayerManager.Deaths", [](auto& t) {
  t.field("list", &PlayerManager::Deaths::list);
});

// The hit counters, IsDead and PlayTime are registered beside the level data; the state of a
// running fade (IsFading, FadeOut, Waiting) is not.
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

namespace {

constexpr float kFogStart = -0.5f;
constexpr float kFogEnd = 0.5f;
constexpr float kSecondsPerMinute = 60;
constexpr int kWon = 1;

// An unassigned reference is skipped, so a level may leave out a window or an effect.
void setShown(const Ref<SceneObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

void setShown(const std::vector<Ref<SceneObject>>& objects, bool shown) {
  for (const auto& object : objects) setShown(object, shown);
}

bool shown(const Ref<SceneObject>& object) { return object && object->activeInHierarchy(); }

bool used(const Ref<TriggerSpace>& trigger) { return trigger && trigger->Used; }

void setProgress(const std::string& key, int value) { engine().preferences().setInt(key, value); }

}  // namespace

// The level name is read once here, and EndGame later chooses its branch by it.
void PlayerManager::onCreate() {
  claimInstance(this, "More than one PlayerManager");
  LevelName = engine().levels().activeLevel();
}

// DeadMax shows while "MaxAlive" is 0, which is also the default before anything is saved. The
// good ending of Level_B stores 1 and so hides it on later loads.
void PlayerManager::onLevelStart() {
  if (StartWithFadeOut) Fade(false);
  PlayTime = 0;
  if (DeadMax) DeadMax->setActive(engine().preferences().getInt("MaxAlive", 0) == 0);
}

// Fades

float PlayerManager::fadeLength() const { return std::isfinite(FadeTime) && FadeTime > 0 ? FadeTime : 0; }

// True darkens, false clears. The picture gets its starting alpha at once, before tick first moves
// it. A darkening fade that runs out ends in finishFade with a death or a respawn, so this is more
// than a visual effect.
void PlayerManager::Fade(bool Flag) {
  IsFading = true;
  FadeOut = !Flag;
  Waiting = 0;
  showBlackFade(true);
  if (BlackFade) BlackFade->setColor(Color{0, 0, 0, FadeOut ? 1.0f : 0.0f});
}

// Sets the picture without touching IsFading, so no death or respawn follows from this call by
// itself.
void PlayerManager::InstaFade(bool Flag) {
  showBlackFade(true);
  if (BlackFade) BlackFade->setColor(Color{0, 0, 0, Flag ? 1.0f : 0.0f});
}

void PlayerManager::tick(float dt) {
  PlayTime += dt;
  if (!IsFading) return;
  Waiting += dt;
  const float length = fadeLength();
  if (Waiting >= length) {
    // Held at the full length so that the alpha stays in range: with a length of 1 and Waiting at
    // 1.02, a clearing fade would otherwise get -0.02.
    Waiting = length;
    // Cleared before finishFade, so the outcome is decided once per fade and not again on the next
    // frame.
    IsFading = false;
    finishFade();
  }
  setFadeAlpha();
}

void PlayerManager::setFadeAlpha() {
  if (!BlackFade) return;
  const float length = fadeLength();
  // A fade of no length is over at once: it is already fully clear or fully dark.
  const float progress = length > 0 ? Waiting / length : 1.0f;
  // With FadeTime 2 and Waiting 0.5 the progress is 0.25: a clearing fade gets alpha 0.75, a
  // darkening one 0.25.
  BlackFade->setAlpha(truncatedChannel(FadeOut ? 1.0f - progress : progress));
}

// A cleared screen needs just its picture hidden. After a darkening fade, a BloodCounter of 1 or 2
// leads to a respawn and 3 or more to the lose window; the picture stays black through the respawn
// until wakeUp.
void PlayerManager::finishFade() {
  if (FadeOut) showBlackFade(false);
  else if (BloodCounter >= kMaxHits) Dead();
  else respawn();
}

void PlayerManager::showBlackFade(bool shown) {
  if (BlackFade) BlackFade->object().setActive(shown);
}

// True while the black picture is active for whatever reason, the clearing fade at level start
// included.
bool PlayerManager::IsShocked() const { return BlackFade && BlackFade->object().activeInHierarchy(); }

// Hits

void PlayerManager::showBlood() {
  // The previous overlay goes first, so hits replace each other's blood instead of stacking it.
  setShown(BloodIntensive, false);
  const int overlays = static_cast<int>(BloodIntensive.size());
  // The last overlay stays for every hit past the number of overlays (a certain death too).
  if (overlays > 0) setShown(BloodIntensive[static_cast<std::size_t>(std::clamp(BloodCounter, 0, overlays - 1))], true);
  // Counted after the overlay is picked, so the counter serves as an index from 0: with two
  // overlays, the first three hits show 0, 1 and 1.
  ++BloodCounter;
}

void PlayerManager::disablePlayer(bool disabled) { SetPlayerState(!disabled); }

// The first two hits leave the player in control, with blood and a cry but no fade or respawn. The
// hit that brings BloodCounter to 3 starts the darkening that ends in Dead.
void PlayerManager::Damage() {
  if (IsDead) return;
  showBlood();
  if (FP_Controller::instance) FP_Controller::instance->Say(GetDamageClip);
  if (BloodCounter < kMaxHits) return;
  disablePlayer(true);
  Fade(true);
  // Set now, not when the fade ends, so further damage is ignored and others asking playerIsDead
  // get the answer during the fade.
  IsDead = true;
}

// The player's mouth chokes or cries out; the body's own voice lines are replaced.
static void playOnMouth(const std::shared_ptr<AudioClip>& clip) {
  FP_Controller* body = FP_Controller::instance;
  if (!body || !body->Mouth) return;
  body->Mouth->clip = clip;
  body->Mouth->play();
}

// Unlike Damage, even a first shock blacks out the screen and costs a respawn. IsDead stays as it
// was: finishFade finds out from BloodCounter whether this was the third hit, and Dead sets the
// flag then.
void PlayerManager::shock(const std::shared_ptr<AudioClip>& clip, bool withEffect) {
  if (withEffect) setShown(ElectricityEffect, true);
  playOnMouth(clip);
  showBlood();
  disablePlayer(true);
  Fade(true);
}

void PlayerManager::Electricity() { shock(ElectricityEffectClip, true); }

void PlayerManager::Gas() { shock(GasEffectClip, false); }

void PlayerManager::Punched() { startSequence(punchedSequence()); }

// The blow blacks out the screen at once instead of fading, then holds it for WaitAfterPunch
// seconds before the outcome is decided.
Sequence PlayerManager::punchedSequence() {
  showBlood();
  disablePlayer(true);
  InstaFade(true);
  // A negative, infinite or NaN wait becomes 0, so the sequence gets to its second half.
  co_await wait(std::isfinite(WaitAfterPunch) ? std::max(0.0f, WaitAfterPunch) : 0.0f);
  // A darkening fade that is already over: the next frame decides between death and respawn.
  IsFading = true;
  FadeOut = false;
  // With Waiting at the full length, the next tick finds the fade finished and calls finishFade,
  // the same path the other hits take.
  Waiting = fadeLength();
}

// No overlay is shown. The counter jumps to 9999, far past kMaxHits, so finishFade chooses Dead
// however few hits came before, and IsDead also stops a wakeUp that is still waiting.
void PlayerManager::permaDeath(const std::shared_ptr<AudioClip>& clip, bool withEffect) {
  if (withEffect) setShown(ElectricityEffect, true);
  playOnMouth(clip);
  disablePlayer(true);
  BloodCounter = kCertainDeath;
  IsDead = true;
  Fade(true);
}

void PlayerManager::ElectricityPermaDeath() { permaDeath(ElectricityEffectClip, true); }

void PlayerManager::GasPermaDeath() { permaDeath(GasEffectClip, false); }

// Death without a sound or an effect. The cursor is released at once, while the lose window waits
// for the fade to end.
void PlayerManager::PermaDeath() {
  if (PlayerHead::instance) PlayerHead::instance->DisablePlayer(true);
  BloodCounter = kCertainDeath;
  IsDead = true;
  Fade(true);
  showCursor();
}

// The black picture is removed so that it does not cover the lose window. IsDead is set here as
// well because a third shock or punch arrives without it.
void PlayerManager::Dead() {
  showBlackFade(false);
  setShown(LooseWindow, true);
  // The cursor is left alone just when touch input is in use on a phone build; either condition
  // failing shows it.
  if (!PlayerHead::touchInputInUse() || !isMobile) showCursor();
  IsDead = true;
}

// Respawn

void PlayerManager::respawn() {
  if (Inventory::instance)
    for (int item : DropItemsAfterDeath) Inventory::instance->DropItem(item);
  refreshObjects();
  applyDeathEntries();
  // Raised after the entries are applied, so the first respawn uses entry 0.
  ++DeathCounter;
  setShown(ElectricityEffect, false);
  // The level is already rearranged by now; the sequence keeps the screen black for kWakeUpDelay
  // seconds before the player can move.
  startSequence(wakeUp());
}

void PlayerManager::refreshObjects() {
  for (const auto& object : RefreshObjectsAfterDeath) {
    if (!object) continue;
    Interactive* interactive = object->getComponent<Interactive>();
    // A switch is put back by its own reset, which switches its object as it goes.
    const bool isSwitch = interactive && interactive->MethodUse == MethodUseEnum::SwitchObj;
    // Objects that were hidden or used up come back, but an inactive switch is left to ResetAnim
    // below, since activating it here as well would interfere with its own reset.
    if (!object->activeSelf() && !isSwitch) object->setActive(true);
    if (interactive) interactive->ResetAnim();
  }
}

void PlayerManager::applyDeathEntries() {
  // A level with fewer entries than respawns changes nothing at the later ones.
  const auto entry = static_cast<std::size_t>(DeathCounter);
  // The two lists are checked separately and may differ in length. Hiding comes first, so an
  // object in both entries ends up shown.
  if (entry < HideAfterDeath.list.size()) setShown(HideAfterDeath.list[entry].list, false);
  if (entry < ShowAfterDeath.list.size()) setShown(ShowAfterDeath.list[entry].list, true);
}

Sequence PlayerManager::wakeUp() {
  co_await wait(kWakeUpDelay);
  // Killed while out cold: the lose window stands and the body stays down.
  if (IsDead) co_return;
  // The maniac is refreshed before control returns and the screen starts to clear.
  if (ManiacLogic::instance) ManiacLogic::instance->RefreshManiac();
  disablePlayer(false);
  Fade(false);
}

// Letters

void PlayerManager::ShowLetter(SceneObject* Letter) {
  // LastLetter remembers what to close. A null letter still hides the HideForLetter objects, and
  // HideLetter then just brings them back.
  setShown(HideForLetter, false);
  if (Letter) Letter->setActive(true);
  LastLetter = Letter;
}

void PlayerManager::HideLetter() {
  setShown(LastLetter, false);
  setShown(HideForLetter, true);
}

bool PlayerManager::IsShowLetter() const { return shown(LastLetter); }

// End of level

void PlayerManager::EndGame() {
  // Level names outside the branches below get this flag and the flush at the end, but no window
  // and no progress.
  FinishedGame = true;
  if (LevelName == "Level_A") {
    setShown(WinnerWindow, true);
    // Here the win is recorded when one of the ending triggers was used; Level_B records it
    // regardless.
    if (used(TriggerGoodEnding) || used(TriggerBadEnding)) setProgress("WinLevelA", kWon);
    showReachedEnding();
    writePlayTime();
    disablePlayer(true);
    checkReward();
  } else if (LevelName == "Level_B") {
    setShown(WinnerWindow, true);
    setProgress("WinLevelB", kWon);
    // If both triggers were used the good ending counts, as in showReachedEnding. With neither,
    // the stored "MaxAlive" keeps its value.
    if (used(TriggerGoodEnding)) setProgress("MaxAlive", 1);
    else if (used(TriggerBadEnding)) setProgress("MaxAlive", 0);
    showReachedEnding();
    writePlayTime();
    disablePlayer(true);
    if (ManiacLogic::instance) ManiacLogic::instance->StopChase();
    checkReward();
  } else if (LevelName == "Level_C" || LevelName == "Level_D") {
    setShown(WinnerWindow, true);
    // These levels have a single ending, shown without asking the triggers, and give no timed
    // reward.
    setShown(GoodEnding, true);
    setProgress(LevelName == "Level_C" ? "WinLevelC" : "WinLevelD", kWon);
    setProgress("EndGame", kWon);
    writePlayTime();
    disablePlayer(true);
    if (ManiacLogic::instance) ManiacLogic::instance->StopChase();
    // writePlayTime shows the cursor just when touch input is not in use; this level needs it in
    // both cases.
    if (LevelName == "Level_D") showCursor();
  }
  // The progress is the player's to keep even if the game ends badly soon after.
  engine().preferences().flush();
}

void PlayerManager::showReachedEnding() {
  if (used(TriggerGoodEnding)) showEnding(true);
  else if (used(TriggerBadEnding)) showEnding(false);
}

// Sets both objects, so choosing one ending hides the other.
void PlayerManager::showEnding(bool good) {
  setShown(GoodEnding, good);
  setShown(BadEnding, !good);
}

// Both parts are rounded down: 125.7 seconds gives 2 minutes and 5.7 left over, so "02:05".
// Minutes do not roll over into hours, so 3725 seconds reads "62:05". A negative or non-finite
// time reads "00:00".
std::string PlayerManager::playTimeText(float seconds) {
  const float time = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  const long minutes = static_cast<long>(std::floor(time / kSecondsPerMinute));
  const long rest = static_cast<long>(std::floor(std::fmod(time, kSecondsPerMinute)));
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, rest);
  return text;
}

void PlayerManager::writePlayTime() {
  if (TimeText) TimeText->setText(playTimeText(PlayTime));
  if (!PlayerHead::touchInputInUse()) showCursor();
}

// A time equal to the limit still earns the mask. The negated comparison also turns down a NaN on
// either side.
void PlayerManager::checkReward() {
  if (!Reward || !(PlayTime <= TimeForReward)) return;
  if (MaskOfManiac* mask = Reward->getComponent<MaskOfManiac>()) mask->TakeMask();
}

// The player and the cursor

void PlayerManager::SetPlayerState(bool state) {
  // The head takes the opposite flag, hence the negation. Where there is a head, the body's
  // canControl is left for it to deal with.
  if (PlayerHead::instance) PlayerHead::instance->DisablePlayer(!state);
  else if (FP_Controller::instance) FP_Controller::instance->canControl = state;  // a level without a head
}

void PlayerManager::showCursor() {
  Input& input = engine().system<Input>();
  input.setCursorVisible(true);
  input.setCursorLocked(false);
}

// Visibility and lock move in opposite directions: a visible cursor is free, a hidden one is
// locked.
void PlayerManager::EnableCursor(bool turn) {
  if (isMobile) return;
  Input& input = engine().system<Input>();
  input.setCursorVisible(turn);
  input.setCursorLocked(!turn);
}

void PlayerManager::ChangeFog() {
  if (Fog* fog = Fog::find()) {
    fog->start = kFogStart;
    fog->end = kFogEnd;
  }
}

// For bots and tests

bool PlayerManager::loseWindowShown() const { return shown(LooseWindow); }

bool PlayerManager::winWindowShown() const { return shown(WinnerWindow); }

// An ending object counts just while the win window is up, and the good one is asked first.
std::string PlayerManager::endingShown() const {
  if (!winWindowShown()) return "";
  if (shown(GoodEnding)) return "good";
  return shown(BadEnding) ? "bad" : "";
}

int PlayerManager::bloodOverlayShown() const {
  for (std::size_t i = 0; i < BloodIntensive.size(); ++i)
    if (shown(BloodIntensive[i])) return static_cast<int>(i);
  return -1;
}
