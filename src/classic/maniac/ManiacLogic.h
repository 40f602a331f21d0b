// The maniac of the classic levels: he waits outside, comes in at the end of an alert to
// search (an authored timeline) or to chase (a navigation agent steered at the player every
// frame), catches within reach and a clear line, kills or beats, and breaks down a shut door.
// What differs by level is decided in the few `...Rules` functions, which branch on the level
// name read when he is created; a level that is none of the classic ones gets their defaults.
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

  void onCreate() override;
  void onLevelStart() override;
  void tick(float dt) override;
  void onDestroy() override;

  static void describe(platform::TypeBuilder<ManiacLogic>& t);

 private:
  // The level-rule points: each branches on LevelName, the default serving other levels.
  void startEnterRules(const std::vector<platform::Ref<Interactive>>& skipCheck);
  void watchSearchRules();
  void searchEndedRules();
  void chaseForPlayerRules();
  void chaseSequenceRules(ClipPtr line);
  bool beatsOnCatch() const;
  bool isLevel(const char* name) const { return LevelName == name; }
  bool isClassicLevel() const;

  void applyCosmetics();
  void checkInteractive(const std::vector<platform::Ref<Interactive>>& skipCheck);
  platform::TimelinePlayer* randomEligible(const std::vector<Successes>& list);
  void playChosen(platform::TimelinePlayer* timeline);
  void commonSearchEnding();
  void closeDoorAfterSearch();
  void openDoor();
  void silenceMusicUnlessChasing();
  bool searchStopped() const;
  void stopChosenInPlace();
  void breakOffToChase(bool waitTime);
  void startPursuit();
  void chaseStep(float dt);
  void tryCatch(float distance);
  void catchPlayer();
  void stopChasing();
  bool noChaseVolumeUsed() const;
  void beginCatch();
  void placeAt(platform::Vec3 position);
  platform::Vec3 eyes() const;
  bool playerDead() const;
  void setChasingAnim(bool on);
  void playState(const char* state);
  void playOn(platform::AudioSource* source, const ClipPtr& clip);
  void startBreakingDoor(float seconds);

  platform::Sequence chasing(bool waitTime, ClipPtr newChaseClip);
  platform::Sequence continueChase();
  platform::Sequence damageDoor();
  platform::Sequence deathAfterKill();

  platform::Ref<platform::NavAgent> m_agent;
  // The object the catch ray last reported as in the way, logged once per approach.
  platform::Ref<platform::SceneObject> m_reportedBlocker;
  bool m_blockerReported = false;
};
