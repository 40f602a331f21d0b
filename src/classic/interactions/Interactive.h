// A usable object of the classic levels: a door, drawer, switch, lamp, item, note, breakable
// or trap. One action kind (`MethodUse`) and a set of conditions, sounds and linked objects
// from the level data. A player's use (a tap on the object, or the use key) passes every
// condition; a hard use from code (the maniac, trigger volumes, chained objects) skips them.
// The maniac inspects these objects to learn where the player has been (`Check`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"

class TriggerSpace;

enum class MethodUseEnum {
  PlayAnim = 0,
  Item = 1,
  ShowLetter = 2,
  ShowMesh = 3,
  PlayAnimAndActiveObj = 4,
  ShowMessage = 5,
  DropItem = 6,
  DisactiveObj = 7,
  ActiveObj = 8,
  SwitchObj = 9,
  ShowMessageAndSwitchObj = 10,
  PlayAnimAndActivePhisics = 11,
  PlayAnimAndActiveEmission = 12,
  Destruction = 13,
  ActivePhysics = 14,
  PlayAnimAndDisactiveObj = 15,
  ActiveObjAndChangeMaterial = 16,
  Trap = 17,
  PlayAnimAndDisactiveParticle = 18,
  PlaySound = 19,
  InvokeEvent = 20,
};

class Interactive : public platform::Component {
 public:
  using ClipPtr = std::shared_ptr<platform::AudioClip>;
  using ObjectRef = platform::Ref<platform::SceneObject>;

  static constexpr float kLongestTap = 0.3f;         // seconds a tap may last
  static constexpr float kTapReach = 2.0f;           // units from the player's head
  static constexpr float kHardUseLock = 5.0f;        // seconds a hard use's animation is not cut off
  static constexpr float kResetLock = 2.0f;          // the same for the reset clip
  static constexpr float kTrapLengthWithoutClip = 1.0f;  // a trap without a clip still counts taps
  static constexpr float kTrapTolerance = 1e-4f;         // seconds of clip time

  // Level data
  MethodUseEnum MethodUse = MethodUseEnum::PlayAnim;
  bool SingleUse = true;
  bool CanUnUse = true;
  bool HideColliderAfterUse = false;
  bool DisattachParentAfterUse = false;
  bool IsUsedFromStart = false;
  platform::Ref<platform::ClipPlayer> Anim;  // found on the object if not set
  std::shared_ptr<platform::AnimationClip> ResetAnimClip;
  platform::Ref<platform::AudioSource> AudioSrc;  // found on the object if not set
  ClipPtr SuccessAudio;
  ClipPtr Audio;       // opening
  ClipPtr CloseAudio;  // closing; Audio when unset
  ClipPtr FailedAudio;
  ClipPtr FailedAudioSay;
  ObjectRef RequierePlace;  // a box volume the player must stand in
  int RequiereItem = -1;    // item number that must be selected; -1 for none
  ObjectRef ShowObjAfterUseItem;
  ObjectRef HideObjAfterUseItem;
  platform::Ref<Interactive> CantUseBeforeUse;
  platform::Ref<Interactive> CantUseBeforeUnUse;
  bool PlayAfterItemUse = false;
  std::string MessageOnWrongUse;
  std::string InfoMessage;
  bool MakeNoise = false;
  bool MakeNoiseOnWrong = false;
  ObjectRef Letter;
  ObjectRef ActiveObj;
  ObjectRef RequiereHideObj;
  std::vector<platform::Ref<Interactive>> RequiereUsed;
  std::vector<platform::Ref<Interactive>> RequiereUnUsed;
  std::vector<ObjectRef> DestroyParts;
  platform::Vec3 VelocityParts;
  platform::Ref<Interactive> SendUseAfterUse;
  ClipPtr PlayerReplic;
  platform::Ref<TriggerSpace> TriggerForPlayerReplic;
  ClipPtr ManiacReplic;
  ClipPtr ManiacReplicInOtherRoom;
  platform::Ref<platform::TimelinePlayer> ManiacTimeline;
  platform::Ref<platform::TimelinePlayer> ManiacTimelineInOtherRoom;
  bool CanUseWhileChasing = true;
  std::shared_ptr<platform::Material> ChangeToMaterial;
  ObjectRef TargetForMaterial;
  int CountToReleaseTrap = 1;
  float SpeedOfCloseTrap = 0.1f;
  ClipPtr SoundForTryReleaseTrap;
  ClipPtr SoundForSayPlayerTrap;
  float SpeedAnimToReleaseTrap = -1;
  platform::EventHook NewEvent;
  bool CanUseWhileManiacCheck = true;
  bool Interraptable = true;
  bool ChangeCheckInOtherRoom = false;
  bool OneTimeCheck = false;

  // Working state
  bool Used = false;
  bool WasUsedOneTime = false;
  bool IsPressed = false;
  float Waiting = 0;  // seconds the touch has been held
  bool IsReseting = false;
  bool IsUsedFixed = false;
  float WaitingForLock = 0;  // seconds during which an animation is not cut off
  float LockForUse = 0;      // seconds during which every use is ignored
  bool IsInitialized = false;
  bool WasChecked = false;
  float TimeToReleaseTrap = 0;
  std::shared_ptr<platform::AnimationClip> DefaultClip;

  // The single entry of every action.
  void Use(bool HardUse);
  void PowerUse();
  void PowerUseIfNotUsed();
  void PowerUseIfUsed();
  // A hard use whose clip then plays at `speed` (3 bursts a door open, -1 shuts it backwards),
  // with the object's sound stopped.
  void PowerUseWithoutSound(float speed);
  // Used; a PlayAnim object only once its animation has stopped.
  bool IsUsed() const;
  bool IsFree() const;
  // The maniac's inspection: whether this object gives the player away.
  bool Check();
  ClipPtr GetManiacReplic() const;
  void ResetAnim();
  void ChangeRequiereItem(int NewID) { RequiereItem = NewID; }
  void FixUsed() { IsUsedFixed = true; }
  void SetLock(float NewWaitingForLock);
  void Hide();
  void TriggerSay();
  void MakeNoiseFunc();
  void GamePaused();
  void GameUnpaused();

  // For bots and tests: whether a sprung trap holds the player now.
  bool holdsPlayer() const { return m_holdsPlayer; }

  void onEnable() override;
  void onLevelStart() override;
  void tick(float dt) override;
  void onObjectPointerDown() override;
  void onObjectPointerUp() override;

 private:
  enum class Gate { Pass, Ignore, Refuse };

  void initialize();
  Gate playerChecks();
  Gate itemCheck();
  void refuse();
  bool tapCounts() const;
  bool playerInRequiredPlace() const;
  // Performs the action of MethodUse; false when the kind ignored the use.
  bool perform(bool hardUse);
  void afterPerformed();

  // "Toggle": the state the object goes to, or false when a used single-use object stays put.
  bool nextState(bool& becomesUsed) const;
  bool animationPlaying() const;
  bool requiredHiddenObjectShown();
  bool toggleAnimation(bool withHiddenObjectTest);
  void playForward();
  void playBackward();
  void playSound(const ClipPtr& clip);
  void playClosingSound();
  void showMessage(const std::string& key) const;

  bool performItem();
  bool performShowLetter();
  bool performShowMesh();
  bool performDropItem();
  bool performSwitchObj();
  bool performAnimationAnd(void (Interactive::*effect)(bool becomesUsed));
  bool performDestruction();
  bool performActivePhysics();
  bool performActiveObjAndChangeMaterial();
  bool performPlaySound();
  bool performInvokeEvent();

  void showActiveObjIfUsed(bool used);
  void hideActiveObjIfUsed(bool used);
  void freeActiveObjBody(bool used);
  void setActiveObjEmission(bool used);
  void setActiveObjParticle(bool used);

  bool springTrap();
  void tapTrap();
  void updateTrap();
  void releaseTrap();
  void releaseHeldPlayer();
  float trapLength() const;
  float trapClipTime() const;

  void updateInterruption();
  void setOwnCollider(bool enabled) const;

  bool m_holdsPlayer = false;  // a sprung trap, until the player is free
  bool m_inUse = false;        // a use is running: chained uses that lead back here stop
};
