/*
 * Runs the maniac as two exclusive modes, a search that plays a timeline and a chase that steers a
 * navigation agent. The level's rules choose a timeline and playSearch sets PlayTimeline; tick
 * then lets the rules watch it and calls their searchEnded once it has stopped. A chase goes from
 * startChaseSequence through the rules' chaseSequence to startPursuit, after which chaseStep
 * follows the player until tryCatch leads to Kill or Punching. PlayTimeline must be cleared
 * whenever a search is broken off, because tick takes a stopped timeline with the flag still set
 * for a finished search.
 */
#include "classic/maniac/ManiacLogic.h"

#include <algorithm>
#include <cmath>

#include "classic/interactions/Interactive.h"
#include "classic/interactions/TriggerSpace.h"
#include "classic/maniac/ManiacRules.h"
#include "classic/maniac/MaxLogic.h"
#include "classic/maniac/MusicManager.h"
#include "classic/maniac/Noise.h"
#include "localization/Subtitles.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "platform/data/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/FP_Controller.h"
#include "player/PlayerHead.h"
#include "player/PlayerManager.h"
#include "shell/Settings.h"

using namespace platform;

static const Registration<Successes> successesType("Successes", [](auto& t) {
  t.field("Requiere", &Successes::Requiere);
  t.field("Tmln", &Successes::Tmln);
});

static const Registration<ForCompressor> forCompressorType("ForCompressor", [](auto& t) {
  t.field("TmlnForEqual", &ForCompressor::TmlnForEqual);
  t.field("TargetTmln", &ForCompressor::TargetTmln);
});

static const Registration<ManiacLogic> maniacLogicType("ManiacLogic");

namespace {

constexpr const char* kIdleState = "Maniac_Idle";
constexpr const char* kKillState = "Maniac_Kill";
constexpr const char* kBeatingState = "Beating";
constexpr const char* kBeatingCameraState = "Camera";
constexpr const char* kChasingParameter = "IsChasing";
constexpr const char* kCrawlingParameter = "IsCrawling";
constexpr float kDeathAfterKillSeconds = 2;
constexpr float kChaseWaitSeconds = 1;
constexpr float kContinueChaseSeconds = 3;
// Bounds of the pause between two knocks, in whole seconds: the upper one is left out, so a draw
// gives 3, 4 or 5.
constexpr int kShortestKnock = 3;
constexpr int kLongestKnockExclusive = 6;
// The level data's layers 2, 4 and 5 (ignored by raycasts, water, interface) never block the catch.
const LayerMask kCatchRayLayers = LayerMask::except({2, 4, 5});

void setAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const Ref<SceneObject>& o : objects)
    if (o) o->setActive(active);
}

// Compares by identity. An empty list entry would match a null item, so the caller rules out null
// first.
bool contains(const std::vector<Ref<Interactive>>& list, const Interactive* item) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<Interactive>& r) { return r.get() == item; });
}

// Without a PlayerHead this falls back to the controller's position without testing it, so call it
// only once playerPresent() has held.
Vec3 playerHead() {
  if (PlayerHead::instance) return PlayerHead::instance->transform().position();
  return FP_Controller::instance->transform().position();
}

bool playerPresent() { return PlayerHead::instance || FP_Controller::instance; }

// The mirror of playerHead: the controller comes first and the head is the fallback, under the
// same precondition.
Vec3 playerFeet() {
  if (FP_Controller::instance) return FP_Controller::instance->transform().position();
  return PlayerHead::instance->transform().position();
}

// The object the catch ray has to ignore; null when no player exists, which playerHead could not
// cope with.
SceneObject* playerBody() {
  if (FP_Controller::instance) return &FP_Controller::instance->object();
  return PlayerHead::instance ? &PlayerHead::instance->object() : nullptr;
}

}  // namespace

// The strings are the names under which fields and operations are registered; they are separate
// from the C++ identifiers, so renaming a member does not rename its entry.
void ManiacLogic::describe(TypeBuilder<ManiacLogic>& t) {
  t.field("AllMasks", &ManiacLogic::AllMasks);
  t.field("AllSkins", &ManiacLogic::AllSkins);
  t.field("TimelineSuccess", &ManiacLogic::TimelineSuccess);
  t.field("TimelineFailed", &ManiacLogic::TimelineFailed);
  t.field("TimelineEasyKill", &ManiacLogic::TimelineEasyKill);
  t.field("TimelineDeliverySuccess", &ManiacLogic::TimelineDeliverySuccess);
  t.field("TimelineDeliveryFailed", &ManiacLogic::TimelineDeliveryFailed);
  t.field("TimelineSearching", &ManiacLogic::TimelineSearching);
  t.field("TimelineCompressor", &ManiacLogic::TimelineCompressor);
  t.field("TimelineCompressorFromMax", &ManiacLogic::TimelineCompressorFromMax);
  t.field("TimelineMaxReturnNoise", &ManiacLogic::TimelineMaxReturnNoise);
  t.field("TimelineMaxNoise", &ManiacLogic::TimelineMaxNoise);
  t.field("TimelineMaxFailedBeforeCompressor", &ManiacLogic::TimelineMaxFailedBeforeCompressor);
  t.field("TimelineFailedBeforeCompressor", &ManiacLogic::TimelineFailedBeforeCompressor);
  t.field("TimelineMaxReturnNoiseAngry", &ManiacLogic::TimelineMaxReturnNoiseAngry);
  t.field("TimelineSuccesses", &ManiacLogic::TimelineSuccesses);
  t.field("TimelineSuccessesFromMax", &ManiacLogic::TimelineSuccessesFromMax);
  t.field("TimelineCompressorSuccesses", &ManiacLogic::TimelineCompressorSuccesses);
  t.field("TimelineCompressorFailedes", &ManiacLogic::TimelineCompressorFailedes);
  t.field("TimelineFailedesFromMax", &ManiacLogic::TimelineFailedesFromMax);
  t.field("Mouth", &ManiacLogic::Mouth);
  t.field("AudioSrc", &ManiacLogic::AudioSrc);
  t.field("LeftStep", &ManiacLogic::LeftStep);
  t.field("RightStep", &ManiacLogic::RightStep);
  t.field("ChaseClip", &ManiacLogic::ChaseClip);
  t.field("ChaseMusic", &ManiacLogic::ChaseMusic);
  t.field("AngryClosedDoor", &ManiacLogic::AngryClosedDoor);
  t.field("RageClip", &ManiacLogic::RageClip);
  t.field("GotchaClip", &ManiacLogic::GotchaClip);
  t.field("GotByDogWhileRun", &ManiacLogic::GotByDogWhileRun);
  t.field("DamageDoorSrc", &ManiacLogic::DamageDoorSrc);
  t.field("DestroyedDoorSrc", &ManiacLogic::DestroyedDoorSrc);
  t.field("EmilyGottaOut", &ManiacLogic::EmilyGottaOut);
  t.field("EmilyYouNeedToLock", &ManiacLogic::EmilyYouNeedToLock);
  t.field("EmilyComeOn", &ManiacLogic::EmilyComeOn);
  t.field("EmilyCloseAdvice", &ManiacLogic::EmilyCloseAdvice);
  t.field("Door", &ManiacLogic::Door);
  t.field("CompressorDoor", &ManiacLogic::CompressorDoor);
  t.field("CompressorDoorLock", &ManiacLogic::CompressorDoorLock);
  t.field("ToggleLight", &ManiacLogic::ToggleLight);
  t.field("Compressor", &ManiacLogic::Compressor);
  t.field("YouNeedToLockPassword", &ManiacLogic::YouNeedToLockPassword);
  t.field("CheckForDelivery", &ManiacLogic::CheckForDelivery);
  t.field("CheckForMaxNoise", &ManiacLogic::CheckForMaxNoise);
  t.field("ForCheck", &ManiacLogic::ForCheck);
  t.field("ListForOpen", &ManiacLogic::ListForOpen);
  t.field("PlayerDoor", &ManiacLogic::PlayerDoor);
  t.field("ForBreakDoor", &ManiacLogic::ForBreakDoor);
  t.field("LockAfterGasBeforeMax", &ManiacLogic::LockAfterGasBeforeMax);
  t.field("ClosedDoor", &ManiacLogic::ClosedDoor);
  t.field("CantChaseIfUsed", &ManiacLogic::CantChaseIfUsed);
  t.field("HidePlaceForEugene", &ManiacLogic::HidePlaceForEugene);
  t.field("CloseBeforeKill", &ManiacLogic::CloseBeforeKill);
  t.field("DeleteAfterDelivery", &ManiacLogic::DeleteAfterDelivery);
  t.field("PlaceInMaxRoom", &ManiacLogic::PlaceInMaxRoom);
  t.field("LeverForMax", &ManiacLogic::LeverForMax);
  t.field("DropIfEnable", &ManiacLogic::DropIfEnable);
  t.field("DisableAfterDelivered", &ManiacLogic::DisableAfterDelivered);
  t.field("CamPlaceForKilling", &ManiacLogic::CamPlaceForKilling);
  t.field("CameraForBeating", &ManiacLogic::CameraForBeating);
  t.field("OldCam", &ManiacLogic::OldCam);
  t.field("CanChase", &ManiacLogic::CanChase);
  t.field("Rage", &ManiacLogic::Rage);
  t.field("IsChasing", &ManiacLogic::IsChasing);
  t.field("PlayTimeline", &ManiacLogic::PlayTimeline);
  t.field("InOtherRoom", &ManiacLogic::InOtherRoom);
  t.field("Delivered", &ManiacLogic::Delivered);
  t.field("MaxNoised", &ManiacLogic::MaxNoised);
  t.field("MaxHasLever", &ManiacLogic::MaxHasLever);
  t.field("SmoothPunch", &ManiacLogic::SmoothPunch);
  t.field("TimeToDestroyDoor", &ManiacLogic::TimeToDestroyDoor);
  t.operation("ChaseForPlayer", &ManiacLogic::ChaseForPlayer);
  t.operation("AgainMakedNoise", &ManiacLogic::AgainMakedNoise);
  t.operation("RefreshManiac", &ManiacLogic::RefreshManiac);
  t.operation("StopChase", &ManiacLogic::StopChase);
  t.operation("WaitHere", &ManiacLogic::WaitHere);
  t.operation("Kill", &ManiacLogic::Kill);
  t.operation("GamePaused", &ManiacLogic::GamePaused);
  t.operation("GameUnpaused", &ManiacLogic::GameUnpaused);
  t.operation("KillInHidePlace", &ManiacLogic::KillInHidePlace);
  t.operation("Punching", &ManiacLogic::Punching);
  t.operation("FinishPunching", &ManiacLogic::FinishPunching);
  t.operation("Damage", &ManiacLogic::Damage);
  t.operation("CheckClosedDoor", &ManiacLogic::CheckClosedDoor);
  t.operation("HardChase", &ManiacLogic::HardChase);
  t.operation("ContinueChase", &ManiacLogic::ContinueChase);
  t.operation("StartChaseForSmoothPunch", &ManiacLogic::StartChaseForSmoothPunch);
  t.operation("Crawling", &ManiacLogic::Crawling);
  t.operation("UseListForOpen", &ManiacLogic::UseListForOpen);
  t.operation("SayFailedCause", &ManiacLogic::SayFailedCause);
  t.operation("ElectricityPlayer", &ManiacLogic::ElectricityPlayer);
  t.operation("GasPlayer", &ManiacLogic::GasPlayer);
  t.operation("StartMaxEscape", &ManiacLogic::StartMaxEscape);
  t.operation("PlayLeftStep", &ManiacLogic::PlayLeftStep);
  t.operation("PlayRightStep", &ManiacLogic::PlayRightStep);
  t.operation("CheckCompressorDoor", &ManiacLogic::CheckCompressorDoor);
  t.operation("DestroyDoorLevelB", &ManiacLogic::DestroyDoorLevelB);
  t.operation("CheckYouNeedToLock", &ManiacLogic::CheckYouNeedToLock);
  t.operation("CheckComeOn", &ManiacLogic::CheckComeOn);
}

// ---- Start ----

ManiacLogic::ManiacLogic() = default;
ManiacLogic::~ManiacLogic() = default;

void ManiacLogic::onCreate() {
  claimInstance(this, "More than one ManiacLogic");
  // Fixes the key by which rules() selects the level's behaviour, so it is set before anything
  // asks for the rules.
  LevelName = engine().levels().activeLevel();
}

void ManiacLogic::onDestroy() { releaseInstance(this); }

void ManiacLogic::onLevelStart() {
  applyCosmetics();
  Anim = object().getComponent<Animator>();
  m_agent = object().getComponent<NavAgent>();
  // StartPos is where RefreshManiac puts him back after a search, and OldSpeed is what Crawling
  // restores when he stands up. Both are read before any chase has moved or slowed him.
  StartPos = transform().position();
  if (m_agent) OldSpeed = m_agent->speed;
}

void ManiacLogic::applyCosmetics() { MaskSkins::ShowChosen(AllMasks, AllSkins); }

// ---- Level rules ----

ManiacRules& ManiacLogic::rules() {
  // The rules are built on first use and again if LevelName has changed since. A rebuild replaces
  // the object, so do not keep the returned reference or store lasting state in the rules; the
  // level's flags live in this class.
  if (!m_rules || m_rulesLevel != LevelName) {
    m_rules = ManiacRules::forLevel(LevelName, *this);
    m_rulesLevel = LevelName;
  }
  return *m_rules;
}

// ---- Called by other code ----

void ManiacLogic::StartEnter(const std::vector<Ref<Interactive>>& SkipCheck) { rules().startEnter(SkipCheck); }

void ManiacLogic::ChaseForPlayer() { rules().chaseForPlayer(); }

// Only marks his temper and changes the sound; no chase starts here. Rage is read later, when a
// level's startEnter turns the next entry into a chase.
void ManiacLogic::AgainMakedNoise() {
  Rage = true;
  Say(RageClip);
  if (MusicManager::instance) MusicManager::instance->NewMusic(ChaseMusic);
}

// Null means that the level has no special timeline for the approach.
TimelinePlayer* ManiacLogic::NeedChangeNoise() { return rules().approachTimeline(); }

void ManiacLogic::Say(ClipPtr Clip) {
  if (!Clip || !Mouth) return;
  // The clip passed in serves only as a name: the recording played is the one of that name in the
  // current language's folder. A missing recording returns before the stop below, so a line
  // already being spoken goes on.
  auto line = engine().resources().loadIfPresent<AudioClip>("Voice acting/Maniac/" + Settings::GetFolderLocalization() + "/" +
                                                            Clip->name());
  if (!line) return;  // not recorded in this language
  Mouth->stop();
  Mouth->clip = line;
  Mouth->play();
  if (Subtitles::instance) Subtitles::instance->NewSubtitle(line);
}

// Only while that search is under way: a hiding-place search long over gives nothing away.
bool ManiacLogic::IsManiacSearch() const { return PlayTimeline && isChosen(TimelineSearching); }

// Deliberately wide: besides a chase or a search it counts a timeline played outside a search, an
// alert that has only just sounded, a disabled player and a dead one.
bool ManiacLogic::ManiacNear() const {
  const bool alert = Noise::instance && Noise::instance->makedNoise;
  return IsChasing || PlayTimeline || chosenPlaying() || PlayerHead::playerDisabled() || alert || playerDead();
}

void ManiacLogic::RefreshManiac() {
  // While he is busy in the other room his place must survive, so the return is skipped.
  if (!InOtherRoom) placeAt(StartPos);
}

void ManiacLogic::StopChase() {
  // PlayTimeline stays set here. If a search was running, the next tick finds its timeline stopped
  // and runs the level's ending for it.
  if (PlayTimeline && ChoosedTimeline) ChoosedTimeline->stop();
  if (m_agent) m_agent->setEnabled(false);
  IsChasing = false;
  setChasingAnim(false);
  playState(kIdleState);
}

void ManiacLogic::WaitHere() {
  // The place is read before the timeline is stopped and applied again after it, so he stays put
  // whatever the stop does to his transform. As StartPos it also becomes the place RefreshManiac
  // returns him to from now on.
  StartPos = transform().position();
  if (PlayTimeline && ChoosedTimeline) ChoosedTimeline->stop();
  placeAt(StartPos);
  playState(kIdleState);
}

// Starts the kill animation only. The player's death follows from Damage, which fades the screen
// and waits before it reports him dead.
void ManiacLogic::Kill() {
  if (playerDead()) return playState(kIdleState);
  beginCatch();
  if (CamPlaceForKilling) CamPlaceForKilling->setActive(true);
  playState(kKillState);
}

void ManiacLogic::GamePaused() {
  if (Mouth) Mouth->pause();
}

void ManiacLogic::GameUnpaused() {
  if (Mouth) Mouth->unpause();
}

// ---- Called from timelines and animation events ----

void ManiacLogic::KillInHidePlace() {
  // Timeline and flag are both dropped before the kill, otherwise tick would run the search's
  // ending and move him away in the middle of it.
  stopChosenInPlace();
  PlayTimeline = false;
  Kill();
}

// The beating counterpart of Kill: the same beginCatch, but with its own camera and animation, and
// FinishPunching hands the view back afterwards.
void ManiacLogic::Punching() {
  if (playerDead()) return playState(kIdleState);
  beginCatch();
  if (CameraForBeating) {
    CameraForBeating->setActive(true);
    if (auto* cameraAnim = CameraForBeating->getComponent<Animator>()) cameraAnim->play(kBeatingCameraState);
  }
  playState(kBeatingState);
}

// Undoes the camera and animation changes of Punching and lets noise raise an alert again.
// IsChasing was cleared by beginCatch and stays so; a further chase needs its own call, such as
// ContinueChase.
void ManiacLogic::FinishPunching() {
  if (PlayerManager::instance) PlayerManager::instance->Punched();
  setChasingAnim(false);
  playState(kIdleState);
  if (OldCam) OldCam->setEnabled(true);
  if (CameraForBeating) CameraForBeating->setActive(false);
  if (Noise::instance) Noise::instance->CanNoise = true;
  // The flag covers one beating; StartChaseForSmoothPunch sets it again for the next.
  SmoothPunch = false;
}

void ManiacLogic::Damage() {
  if (PlayerManager::instance) PlayerManager::instance->InstaFade(true);
  startSequence(deathAfterKill());
}

Sequence ManiacLogic::deathAfterKill() {
  // The wait leaves the fade two seconds before the death is reported. The manager is looked up
  // again afterwards, since it may have gone in the meantime.
  co_await wait(kDeathAfterKillSeconds);
  if (PlayerManager::instance) PlayerManager::instance->Dead();
}

void ManiacLogic::CheckClosedDoor() {
  // An active ClosedDoor means that the barricade is up. Levels whose rules do not stop at it
  // leave through this line and the chase goes on.
  if (!rules().stopsAtClosedDoor() || !ClosedDoor || !ClosedDoor->activeInHierarchy()) return;
  // The pursuit has to end first: while he breaks the door he stands still, and breakDoorNow
  // starts a fresh chase when it gives.
  StopChase();
  if (auto* box = ClosedDoor->getComponent<BoxCollider>()) box->setEnabled(false);
  Say(AngryClosedDoor);
  startBreakingDoor(TimeToDestroyDoor, Door.get());
}

// From a search timeline: the search ends where he stands at once, so its ending cannot run
// during the chase's wait.
void ManiacLogic::HardChase() { breakOffToChase(true); }

// Gives the player a three-second lead before the pursuit.
void ManiacLogic::ContinueChase() { startSequence(continueChase()); }

Sequence ManiacLogic::continueChase() {
  co_await wait(kContinueChaseSeconds);
  // Tested after the wait, so a player who reached a no-chase volume within the three seconds is
  // left alone. The pursuit then starts directly, without the level's chaseSequence and the line
  // it may say.
  if (noChaseVolumeUsed()) co_return;
  startPursuit();
}

void ManiacLogic::StartChaseForSmoothPunch() {
  if (PlayTimeline) {
    stopChosenInPlace();
    PlayTimeline = false;
  }
  // Set before the pursuit begins, so that rules which consult it, such as the ban on the catch
  // line in Level_C, see it from the first chase step.
  SmoothPunch = true;
  startPursuit();
}

void ManiacLogic::Crawling() {
  if (!Anim) return;
  // A toggle whose state is the animator's own parameter: the first call reads false, sets true
  // and slows him to kCrawlSpeed, the second reads true and restores OldSpeed. Without an animator
  // neither changes.
  const bool crawling = !Anim->getBool(kCrawlingParameter);
  Anim->setBool(kCrawlingParameter, crawling);
  if (m_agent) m_agent->speed = crawling ? kCrawlSpeed : OldSpeed;
}

// Uses one entry per call, the first in list order whose object is active, so the order of the
// list is its priority.
void ManiacLogic::UseListForOpen() {
  for (const Ref<Interactive>& entry : ListForOpen) {
    if (entry && entry->object().activeInHierarchy()) {
      entry->PowerUse();
      return;
    }
  }
}

void ManiacLogic::SayFailedCause() { Say(FailedCauseClip); }

void ManiacLogic::ElectricityPlayer() {
  if (PlayerManager::instance) PlayerManager::instance->Electricity();
}

void ManiacLogic::GasPlayer() {
  if (PlayerManager::instance) PlayerManager::instance->Gas();
  // Runs after the player has been gassed; a level may treat the gassing as an event of its own,
  // as Level_B does with the delivery.
  rules().afterGas();
}

void ManiacLogic::StartMaxEscape() {
  if (MaxLogic::instance) MaxLogic::instance->StartEscape();
}

void ManiacLogic::PlayLeftStep() { playOn(AudioSrc.get(), LeftStep); }

void ManiacLogic::PlayRightStep() { playOn(AudioSrc.get(), RightStep); }

void ManiacLogic::CheckCompressorDoor() { rules().checkCompressorDoor(); }

void ManiacLogic::DestroyDoorLevelB() { rules().destroyCompressorDoor(); }

void ManiacLogic::CheckYouNeedToLock() { rules().checkYouNeedToLock(); }

void ManiacLogic::CheckComeOn() { rules().checkComeOn(); }

// ---- The search ----

void ManiacLogic::findFailureCause(const InteractiveList& skipCheck) {
  // Cleared first, so that the cause of an earlier search cannot decide this one.
  FailedCauseClip = nullptr;
  FailedCauseTimeline = nullptr;
  const std::size_t count = ForCheck.size();
  for (std::size_t n = 0; n < count; ++n) {
    // From the other room he meets the objects in the opposite order. With four entries the normal
    // order is 0, 1, 2, 3 and the reversed one 3, 2, 1, 0, and the first that gives the player
    // away is the cause.
    Interactive* entry = ForCheck[InOtherRoom ? count - 1 - n : n].get();
    // The component's own switch: a taken item's object is inactive, and that is what gives the player away.
    if (!entry || !entry->enabled() || contains(skipCheck, entry)) continue;
    if (!entry->Check()) continue;
    return takeFailureCause(*entry);
  }
}

void ManiacLogic::takeFailureCause(Interactive& cause) {
  // The line is only stored here; the search timeline triggers it through SayFailedCause at its
  // own moment.
  FailedCauseClip = cause.GetManiacReplic();
  FailedCauseTimeline = nullptr;
  // The other room's timeline is considered only if the ordinary one is set as well. Otherwise the
  // cause has no timeline and failedTimeline falls back to TimelineFailed.
  if (cause.ManiacTimeline)
    FailedCauseTimeline = InOtherRoom && cause.ManiacTimelineInOtherRoom ? cause.ManiacTimelineInOtherRoom : cause.ManiacTimeline;
}

TimelinePlayer* ManiacLogic::failedTimeline() const { return (FailedCauseTimeline ? FailedCauseTimeline : TimelineFailed).get(); }

// Picks at random among the entries that have a timeline and whose requirement is met: none set,
// one that needs no item (-1), or one already used.
TimelinePlayer* ManiacLogic::randomEligible(const std::vector<Successes>& list) {
  std::vector<TimelinePlayer*> eligible;
  for (const Successes& s : list) {
    const bool needsNothing = !s.Requiere || s.Requiere->RequiereItem == -1 || s.Requiere->IsUsed();
    if (needsNothing && s.Tmln) eligible.push_back(s.Tmln.get());
  }
  // Returns before the draw, because an empty list would leave no valid index. With three eligible
  // entries range(0, 3) yields 0, 1 or 2.
  if (eligible.empty()) return nullptr;
  return eligible[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(eligible.size())))];
}

// Tries the other room's list if asked, then the ordinary list, then the single TimelineSuccess.
// The last may be unset, in which case playSearch receives null.
TimelinePlayer* ManiacLogic::successTimeline(bool fromMaxRoom) {
  if (fromMaxRoom) {
    if (TimelinePlayer* fromMax = randomEligible(TimelineSuccessesFromMax)) return fromMax;
    engine().log().error("ManiacLogic: no eligible timeline in TimelineSuccessesFromMax; he searches with TimelineSuccesses");
  }
  if (TimelinePlayer* pick = randomEligible(TimelineSuccesses)) return pick;
  return TimelineSuccess.get();
}

bool ManiacLogic::deliveryDue() const { return CheckForDelivery && CheckForDelivery->IsUsed() && !Delivered; }

// The delivery counts as made when it is chosen, not when its timeline ends, so a second call
// returns the normal timeline even if the first was broken off.
TimelinePlayer* ManiacLogic::deliveryOr(const TimelineRef& delivery, TimelinePlayer* normal) {
  if (!deliveryDue()) return normal;
  Delivered = true;
  return delivery.get();
}

void ManiacLogic::playSearch(TimelinePlayer* timeline) {
  // A dead player leaves the previous timeline and flag untouched, so no search begins.
  if (playerDead()) return;
  ChoosedTimeline = timeline;
  // Set even for a missing timeline: searchStopped then holds at the next tick and the regular
  // ending runs, which gives back noise, music and the use of objects.
  PlayTimeline = true;
  if (timeline) timeline->play();
  else engine().log().error("ManiacLogic: no timeline set for this search; it ends at once");
}

// Leaves PlayTimeline alone, so tick neither watches this timeline nor runs a search ending for
// it. It still becomes the chosen one, which ManiacNear and stopChosenInPlace take into account.
void ManiacLogic::playOutsideSearch(TimelinePlayer* timeline) {
  ChoosedTimeline = timeline;
  if (timeline) timeline->play();
}

// No timeline counts as stopped, so a search without one ends instead of waiting for ever.
bool ManiacLogic::searchStopped() const { return !ChoosedTimeline || ChoosedTimeline->state() == TimelineState::Stopped; }

bool ManiacLogic::chosenPlaying() const { return ChoosedTimeline && ChoosedTimeline->isPlaying(); }

// Tests the choice for null first, so that an unset timeline field never matches an unset choice.
bool ManiacLogic::isChosen(const TimelineRef& timeline) const { return ChoosedTimeline && ChoosedTimeline.get() == timeline.get(); }

bool ManiacLogic::playerDoorOpen() const {
  return std::any_of(PlayerDoor.begin(), PlayerDoor.end(), [](const Ref<Interactive>& d) { return d && d->IsUsed(); });
}

// Without a Noise instance nothing can vouch for the player's hiding, so he counts as exposed.
bool ManiacLogic::playerExposed() const { return playerDoorOpen() || !(Noise::instance && Noise::instance->CheckSafe()); }

void ManiacLogic::forbidObjects() {
  // commonSearchEnding gives the use of objects back, but not to a dead player.
  if (PlayerHead::instance) PlayerHead::instance->SetCanUseInteractive(false);
}

void ManiacLogic::commonSearchEnding() {
  // Cleared first, so that tick does not end the same search twice. Noise is allowed again even
  // after a death, while everything below is for a living player. He is put back in place before
  // the door is dealt with.
  PlayTimeline = false;
  if (Noise::instance) Noise::instance->CanNoise = true;
  if (playerDead()) return;
  if (MusicManager::instance) MusicManager::instance->PlayDefault();
  rules().returnAfterSearch();
  if (PlayerHead::instance) PlayerHead::instance->SetCanUseInteractive(true);
  rules().closeDoorAfterSearch();
}

void ManiacLogic::deliveryCleanUp() {
  // Judged by the timeline still chosen, so a level's searchEnded must call this before it chooses
  // another.
  if (isChosen(TimelineDeliveryFailed) || isChosen(TimelineDeliverySuccess)) {
    for (const Ref<SceneObject>& o : DeleteAfterDelivery)
      if (o) engine().scene().destroy(*o);
  }
}

// His front door: closed behind him with its sound, or silently backwards while the player is out cold.
void ManiacLogic::closeDoorAfterSearchAsFront() {
  if (!Door) return;
  if (PlayerManager::instance && PlayerManager::instance->IsShocked()) Door->PowerUseWithoutSound(-1);
  else Door->PowerUse();
}

// A door the player may pass: left as it is, except shut silently while the player is out cold.
void ManiacLogic::closeDoorAfterSearchIfShocked() {
  const bool blackedOut = PlayerManager::instance && PlayerManager::instance->IsShocked();
  if (Door && blackedOut && Door->IsUsed()) Door->PowerUseWithoutSound(-1);
}

void ManiacLogic::showSwitchedOffObjects() {
  if (Noise::instance) setAllActive(Noise::instance->SwitchOffAfterNoise, true);
}

void ManiacLogic::openDoor() {
  if (Door) Door->PowerUse();
}

void ManiacLogic::silenceMusic() {
  if (MusicManager::instance) MusicManager::instance->Silence();
}

void ManiacLogic::silenceMusicUnlessChasing() {
  MusicManager* music = MusicManager::instance;
  // He counts as chasing to music only if the source is playing and its clip is ChaseMusic. That
  // music is then left running; anything else is silenced.
  const bool chaseMusicOn = music && ChaseMusic && music->AudioSrc && music->AudioSrc->isPlaying() &&
                            music->AudioSrc->clip == ChaseMusic;
  if (music && !chaseMusicOn) music->Silence();
}

// Leaves PlayTimeline to the caller, who must clear it as well unless the search's normal ending
// is wanted.
void ManiacLogic::stopChosenInPlace() {
  if (ChoosedTimeline && ChoosedTimeline->state() != TimelineState::Stopped) ChoosedTimeline->stop();
}

void ManiacLogic::breakOffToChase(bool waitTime, ClipPtr line) {
  startChaseSequence(waitTime, std::move(line));
  // Flag and timeline are dropped in the same call as the chase is scheduled, so no tick can find
  // a stopped search in between and run its ending.
  PlayTimeline = false;
  stopChosenInPlace();
}

// ---- The chase ----

void ManiacLogic::startChaseSequence(bool waitTime, ClipPtr line) { startSequence(chasing(waitTime, std::move(line))); }

Sequence ManiacLogic::chasing(bool waitTime, ClipPtr newChaseClip) {
  // Even without the one-second delay the chase passes through this wait and the tests after it.
  co_await wait(waitTime ? kChaseWaitSeconds : 0.0f);
  // Tested after the wait rather than before, because the player may have died or reached a
  // no-chase volume meanwhile. Only then does the level decide what the chase looks like.
  if (noChaseVolumeUsed() || playerDead()) co_return;
  rules().chaseSequence(std::move(newChaseClip));
}

void ManiacLogic::startPursuit() {
  // A chase ends whatever search was under way: left set, the search's ending would send him
  // back outside in the middle of the chase.
  PlayTimeline = false;
  stopChosenInPlace();
  if (MusicManager::instance) MusicManager::instance->NewMusic(ChaseMusic);
  // The agent is off outside a chase, so it is switched on before it gets its first destination
  // below.
  if (m_agent) m_agent->setEnabled(true);
  setChasingAnim(true);
  IsChasing = true;
  m_blockerReported = false;
  WaitingForCheckCanChase = kCanChaseCheckSeconds;
  if (m_agent && playerPresent()) m_agent->setDestination(playerFeet());
}

void ManiacLogic::tick(float dt) {
  if (PlayTimeline) {
    rules().watchSearch();
    // The flag is tested again because watchSearch may just have broken the search off into a
    // chase; its stopped timeline must not then count as a normal ending.
    if (PlayTimeline && searchStopped()) rules().searchEnded();
  }
  if (IsChasing && !PlayTimeline) chaseStep(dt);
}

void ManiacLogic::chaseStep(float dt) {
  if (!playerPresent()) return;
  // Renewed at every step, since the player keeps moving. The agent walks to his feet, while the
  // distance below is measured from eyes to head.
  if (m_agent) m_agent->setDestination(playerFeet());
  const float distance = platform::distance(eyes(), playerHead());
  if (!GotchaSaid && rules().gotchaAllowed() && distance < kGotchaDistance) {
    // Marks the line as said before saying it, so he does not repeat it at each step within range.
    GotchaSaid = true;
    Say(GotchaClip);
  }
  // Out of reach the blocker report is reset, so the next approach logs its obstacle again.
  if (distance < kCatchDistance) tryCatch(distance);
  else m_blockerReported = false;
  // A successful catch has cleared IsChasing, and the countdown below must not go on to stop a
  // chase that has already ended.
  if (!IsChasing) return;
  // The no-chase volumes are tested once per interval instead of every frame; the countdown starts
  // afresh after each test.
  WaitingForCheckCanChase -= dt;
  if (WaitingForCheckCanChase <= 0) {
    WaitingForCheckCanChase = kCanChaseCheckSeconds;
    if (noChaseVolumeUsed()) stopChasing();
  }
}

// Catches the player only if a ray from the eyes to the head meets nothing solid. A blocked
// attempt changes nothing in the chase, so the next step tries again.
void ManiacLogic::tryCatch(float distance) {
  const Vec3 from = eyes();
  const Vec3 towards = playerHead() - from;
  // Returning here also keeps the division by distance below from dividing by zero.
  if (!(distance > 0)) return catchPlayer();  // at the head itself: nothing can stand between
  // Triggers do not block, and the player's own body is left out because its colliders would
  // otherwise stop the ray just short of the head.
  QueryFilter filter{.layers = kCatchRayLayers, .triggers = TriggerQuery::Ignore, .ignore = playerBody()};
  // The ray ends at the head: what stands behind the player does not shield him.
  auto hit = engine().system<PhysicsWorld>().raycast(from, towards / distance, std::min(distance, kCatchDistance), filter);
  // A hit on the maniac himself or on one of his child objects is no obstacle, since the ray
  // starts inside his own figure.
  if (hit && hit->object != &object() && !hit->object->transform().isChildOf(transform())) {
    // Logs an obstacle once rather than every frame, and again only when a different object gets
    // in the way or the report was reset.
    if (!m_blockerReported || m_reportedBlocker.get() != hit->object) {
      engine().log().info("ManiacLogic: the catch is blocked by " + hit->object->name);
      m_reportedBlocker = hit->object;
      m_blockerReported = true;
    }
    return;
  }
  catchPlayer();
}

// The level's rules decide between a beating, which the player can survive, and the kill.
void ManiacLogic::catchPlayer() {
  if (rules().catchBeats()) Punching();
  else Kill();
}

// Ends the pursuit as StopChase does, but leaves the chosen timeline alone, since chaseStep runs
// only outside a search.
void ManiacLogic::stopChasing() {
  IsChasing = false;
  setChasingAnim(false);
  playState(kIdleState);
  if (m_agent) m_agent->setEnabled(false);
}

bool ManiacLogic::noChaseVolumeUsed() const {
  return std::any_of(CantChaseIfUsed.begin(), CantChaseIfUsed.end(), [](const Ref<TriggerSpace>& v) { return v && v->Used; });
}

void ManiacLogic::beginCatch() {
  // Cleared at once, so that the next tick does not catch the player a second time.
  IsChasing = false;
  if (playerPresent()) {
    Vec3 target = playerHead();
    // Brings the target to his own height so that he turns without tilting. From (0, 0, 0) to a
    // head at (3, 1.7, 4) the target becomes (3, 0, 4), 5 away, and he faces (0.6, 0, 0.8). If the
    // player stands straight above him no direction is left, and he keeps his rotation.
    target.y = transform().position().y;
    const Vec3 facing = target - transform().position();
    if (facing.length() > 1e-4f) transform().setRotation(Quat::lookRotation(facing.normalized()));
  }
  if (PlayerHead::instance) PlayerHead::instance->DisablePlayer(true);
  if (OldCam) OldCam->setEnabled(false);
  if (m_agent) m_agent->setEnabled(false);
  setAllActive(CloseBeforeKill, false);
}

// ---- Doors ----

void ManiacLogic::angryAtShutDoor() {
  Say(AngryClosedDoor);
  if (MusicManager::instance) MusicManager::instance->NewMusic(ChaseMusic);
}

void ManiacLogic::startBreakingDoor(float seconds, Interactive* door) {
  // One door break at a time: both would count down the same Waiting, and each would open a door
  // at its end.
  if (isSequenceRunning(m_doorBreak)) stopSequence(m_doorBreak);
  // A negative, infinite or undefined time becomes 0, which lets the door give after the first,
  // empty wait.
  Waiting = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  m_doorBreak = startSequence(damageDoor(door));
}

bool ManiacLogic::forBreakDoorUsed() const {
  return std::any_of(ForBreakDoor.begin(), ForBreakDoor.end(), [](const Ref<Interactive>& i) { return i && i->IsUsed(); });
}

Sequence ManiacLogic::damageDoor(Ref<Interactive> door) {
  for (;;) {
    // The last pause is cut to the time left, so the whole never exceeds Waiting. With 10 seconds
    // and draws of 4, 5 and 3 he waits 4, 5 and 1: two knocks sound, and at the third the door
    // gives.
    const float knock = std::min(static_cast<float>(engine().random().range(kShortestKnock, kLongestKnockExclusive)), Waiting);
    co_await wait(knock);
    Waiting -= knock;
    // A used ForBreakDoor object ends the siege early, but it is noticed only after the current
    // pause, so up to five seconds later.
    if (Waiting <= 0 || forBreakDoorUsed()) break;
    if (DamageDoorSrc) DamageDoorSrc->play();
  }
  // Forgotten before the call, because breakDoorNow stops the sequence named here and would
  // otherwise stop the very one it is running in.
  m_doorBreak = 0;
  breakDoorNow(door.get());
}

// The door gives: it flies open and he runs at the player, unless the level is over.
void ManiacLogic::breakDoorNow(Interactive* door) {
  // The level's rules can call this while the knocking still runs. Left alive, that sequence would
  // use the door again and start a second chase.
  if (isSequenceRunning(m_doorBreak)) stopSequence(m_doorBreak);
  m_doorBreak = 0;
  Waiting = 0;
  if (DestroyedDoorSrc) DestroyedDoorSrc->play();
  if (ClosedDoor) ClosedDoor->setActive(false);
  if (door) door->PowerUseWithoutSound(kBrokenDoorOpenSpeed);
  if (PlayerManager::instance && PlayerManager::instance->FinishedGame) return;
  startChaseSequence(false);
}

// ---- Small helpers ----

void ManiacLogic::placeAt(Vec3 position) {
  // An active agent keeps a position of its own, so it is warped along with the transform. Outside
  // a chase it is disabled, and setting the transform is enough.
  if (m_agent && m_agent->isActiveAndEnabled()) m_agent->warp(position);
  transform().setPosition(position);
}

// The height from which both the catch distance and the catch ray are measured.
Vec3 ManiacLogic::eyes() const { return transform().position() + Vec3::up() * kEyeHeight; }

bool ManiacLogic::playerDead() const { return PlayerManager::playerIsDead(); }

void ManiacLogic::setChasingAnim(bool on) {
  if (Anim) Anim->setBool(kChasingParameter, on);
}

void ManiacLogic::playState(const char* state) {
  if (Anim) Anim->play(state);
}

void ManiacLogic::playOn(AudioSource* source, const ClipPtr& clip) {
  if (!source || !clip) return;
  // The step becomes the source's own clip, so left and right steps share one source and the later
  // one takes it over.
  source->clip = clip;
  source->play();
}
