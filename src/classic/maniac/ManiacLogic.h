// The maniac of the classic levels: he waits outside, comes in at the end of an alert to
// search (an authored timeline) or to chase (a navigation agent steered at the player every
// frame), catches within reach and a clear line, kills or beats, and breaks down a shut door.
// What differs by level is a ManiacRules object chosen by the level's name (ManiacRules.h);
// the steps those rules are written in are the public operations below.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/navigation/NavAgent.h"
#include "platform/render/Camera.h"
#include "shell/MaskSkins.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class Interactive;
class ManiacRules;
class TriggerSpace;

// A success timeline and the object that must be used (or need nothing) for it to be picked.
struct Successes {
  platform::Ref<Interactive> Requiere;
  platform::Ref<platform::TimelinePlayer> Tmln;
};

// A timeline replaced by another in the compressor episode of level B.
struct ForCompressor {
  platform::Ref<platform::TimelinePlayer> TmlnForEqual;
  platform::Ref<platform::TimelinePlayer> TargetTmln;
};

class ManiacLogic : public platform::Component, public platform::SingleInstance<ManiacLogic> {
 public:
  using TimelineRef = platform::Ref<platform::TimelinePlayer>;
  using ClipPtr = std::shared_ptr<platform::AudioClip>;

  static constexpr float TimeToDestroyDoorLevelB = 28;
  // The catch: within this distance of the player's head and with a clear line to it.
  static constexpr float kCatchDistance = 2;
  static constexpr float kGotchaDistance = 3;
  static constexpr float kCanChaseCheckSeconds = 0.1f;
  // Distances and the catch ray are measured from his eyes, this high above his feet.
  static constexpr float kEyeHeight = 1.7f;
  static constexpr float kCrawlSpeed = 1;
  static constexpr float kBrokenDoorOpenSpeed = 3;

  // Cosmetics
  std::vector<Masks> AllMasks;
  std::vector<Skins> AllSkins;

  // Timelines
  TimelineRef TimelineSuccess, TimelineFailed, TimelineEasyKill, TimelineDeliverySuccess, TimelineDeliveryFailed,
      TimelineSearching, TimelineCompressor, TimelineCompressorFromMax, TimelineMaxReturnNoise, TimelineMaxNoise,
      TimelineMaxFailedBeforeCompressor, TimelineFailedBeforeCompressor, TimelineMaxReturnNoiseAngry;
  std::vector<Successes> TimelineSuccesses, TimelineSuccessesFromMax;
  std::vector<ForCompressor> TimelineCompressorSuccesses, TimelineCompressorFailedes, TimelineFailedesFromMax;
  TimelineRef ChoosedTimeline;

  // Audio
  platform::Ref<platform::AudioSource> Mouth, AudioSrc, DamageDoorSrc, DestroyedDoorSrc;
  ClipPtr LeftStep, RightStep, ChaseClip, ChaseMusic, AngryClosedDoor, RageClip, GotchaClip, GotByDogWhileRun;
  ClipPtr FailedCauseClip;
  // The failure timeline of the cause found by the last scan (its ManiacTimeline), or none: the
  // level's TimelineFailed serves then. Kept apart so one cause's timeline is not replayed for
  // every later failure.
  TimelineRef FailedCauseTimeline;
  ClipPtr EmilyGottaOut, EmilyYouNeedToLock, EmilyComeOn, EmilyCloseAdvice;

  // Doors and objects
  platform::Ref<Interactive> Door, CompressorDoor, CompressorDoorLock, ToggleLight, Compressor, YouNeedToLockPassword,
      CheckForDelivery, CheckForMaxNoise;
  std::vector<platform::Ref<Interactive>> ForCheck, ListForOpen, PlayerDoor, ForBreakDoor, LockAfterGasBeforeMax;
  platform::Ref<platform::SceneObject> ClosedDoor;
  std::vector<platform::Ref<TriggerSpace>> CantChaseIfUsed;
  platform::Ref<TriggerSpace> HidePlaceForEugene;
  std::vector<platform::Ref<platform::SceneObject>> CloseBeforeKill, DeleteAfterDelivery;
  platform::Ref<platform::SceneObject> PlaceInMaxRoom, LeverForMax, DropIfEnable, DisableAfterDelivered;
  platform::Ref<platform::SceneObject> CamPlaceForKilling, CameraForBeating;
  platform::Ref<platform::Camera> OldCam;

  // State
  platform::Ref<platform::Animator> Anim;
  bool PlayTimeline = false;
  bool Rage = false;
  bool Delivered = false;
  bool MaxNoised = false;
  bool YouNeedToLockSaid = false;
  bool CloseAdvice = false;
  bool GotchaSaid = false;
  bool SmoothPunch = false;
  bool InOtherRoom = false;
  bool MaxHasLever = false;
  bool CanChase = true;
  bool IsChasing = false;
  platform::Vec3 StartPos;
  float Waiting = 0;
  float OldSpeed = 3.5f;
  float WaitingForCheckCanChase = kCanChaseCheckSeconds;
  std::string LevelName;
  float TimeToDestroyDoor = 23;

  // Called by other code
  void StartEnter(const std::vector<platform::Ref<Interactive>>& SkipCheck = {});
  void ChaseForPlayer();
  void AgainMakedNoise();
  // None (null) when the default approach timeline serves.
  platform::TimelinePlayer* NeedChangeNoise();
  void Say(ClipPtr Clip);
  bool IsManiacSearch() const;
  bool ManiacNear() const;
  void RefreshManiac();
  void StopChase();
  void WaitHere();
  void Kill();
  void GamePaused();
  void GameUnpaused();

  // Called from timelines and animation events
  void KillInHidePlace();
  void Punching();
  void FinishPunching();
  void Damage();
  void CheckClosedDoor();
  void HardChase();
  void ContinueChase();
  void StartChaseForSmoothPunch();
  void Crawling();
  void UseListForOpen();
  void SayFailedCause();
  void ElectricityPlayer();
  void GasPlayer();
  void StartMaxEscape();
  void PlayLeftStep();
  void PlayRightStep();
  // The compressor episode of Level_B (they do nothing in other levels).
  void CheckCompressorDoor();
  void DestroyDoorLevelB();
  void CheckYouNeedToLock();
  void CheckComeOn();

  // ---- The steps the level rules are written in ----
  using InteractiveList = std::vector<platform::Ref<Interactive>>;
  // The failure cause: the first object of ForCheck (not in skipCheck) that gives the player away.
  void findFailureCause(const InteractiveList& skipCheck);
  void takeFailureCause(Interactive& cause);
  bool searchFailed() const { return FailedCauseClip != nullptr; }
  // The failure timeline of this search: the cause's own, else TimelineFailed.
  platform::TimelinePlayer* failedTimeline() const;
  // A random eligible timeline of the list, or none when no record is eligible.
  platform::TimelinePlayer* randomEligible(const std::vector<Successes>& list);
  // A success search: a random eligible one of TimelineSuccessesFromMax (fromMaxRoom) or
  // TimelineSuccesses, falling back to TimelineSuccesses and then TimelineSuccess.
  platform::TimelinePlayer* successTimeline(bool fromMaxRoom);
  // CheckForDelivery has been used and the delivery has not been played yet.
  bool deliveryDue() const;
  // The delivery choice of levels A and D: the delivery timeline once, else the normal one.
  platform::TimelinePlayer* deliveryOr(const TimelineRef& delivery, platform::TimelinePlayer* normal);
  // Plays the chosen search if the player is alive; with none to play the search ends next frame.
  void playSearch(platform::TimelinePlayer* timeline);
  // Plays a timeline that is no search (his ending of a chase).
  void playOutsideSearch(platform::TimelinePlayer* timeline);
  void stopChosenInPlace();
  bool chosenPlaying() const;
  bool isChosen(const TimelineRef& timeline) const;
  // At least one of PlayerDoor (the doors of the player's hiding places) is used.
  bool playerDoorOpen() const;
  // A player door is open, or the player is not hidden.
  bool playerExposed() const;
  void forbidObjects();
  void openDoor();
  void silenceMusic();
  void silenceMusicUnlessChasing();
  void startChaseSequence(bool waitTime, ClipPtr line = nullptr);
  // The search becomes a chase: the chase sequence, PlayTimeline cleared, the timeline stopped where he stands.
  void breakOffToChase(bool waitTime, ClipPtr line = nullptr);
  void startPursuit();
  // A shut door knocked on for `seconds` (ForBreakDoor used cuts it short), then `door` flies open.
  void startBreakingDoor(float seconds, Interactive* door);
  void breakDoorNow(Interactive* door);
  void angryAtShutDoor();
  // When the delivery timeline has ended: every object of DeleteAfterDelivery goes.
  void deliveryCleanUp();
  void commonSearchEnding();
  void closeDoorAfterSearchAsFront();
  void closeDoorAfterSearchIfShocked();
  void showSwitchedOffObjects();
  void placeAt(platform::Vec3 position);
  bool playerDead() const;
  ManiacRules& rules();

  // Out of line: the rules' type is complete only there.
  ManiacLogic();
  ~ManiacLogic() override;
  void onCreate() override;
  void onLevelStart() override;
  void tick(float dt) override;
  void onDestroy() override;

  static void describe(platform::TypeBuilder<ManiacLogic>& t);

 private:
  void applyCosmetics();
  bool searchStopped() const;
  bool forBreakDoorUsed() const;
  void chaseStep(float dt);
  void tryCatch(float distance);
  void catchPlayer();
  void stopChasing();
  bool noChaseVolumeUsed() const;
  void beginCatch();
  platform::Vec3 eyes() const;
  void setChasingAnim(bool on);
  void playState(const char* state);
  void playOn(platform::AudioSource* source, const ClipPtr& clip);

  platform::Sequence chasing(bool waitTime, ClipPtr newChaseClip);
  platform::Sequence continueChase();
  platform::Sequence damageDoor(platform::Ref<Interactive> door);
  platform::Sequence deathAfterKill();

  // The rules of LevelName, chosen again when the name changes (a fixture names its level).
  std::unique_ptr<ManiacRules> m_rules;
  std::string m_rulesLevel;
  platform::SequenceId m_doorBreak = 0;
  platform::Ref<platform::NavAgent> m_agent;
  // The object the catch ray last reported as in the way, logged once per approach.
  platform::Ref<platform::SceneObject> m_reportedBlocker;
  bool m_blockerReported = false;
};
