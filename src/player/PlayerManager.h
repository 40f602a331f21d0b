// The player's condition in a classic level: the hits taken (three end the level), the black
// fade that covers every hit, respawn and death, the blood overlays, the letters being read,
// the play time and the end-of-level windows with the progress they record. The single
// authority on death: everything else asks IsDead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

class TriggerSpace;

class PlayerManager : public platform::Component, public platform::SingleInstance<PlayerManager> {
 public:
  // The objects one respawn shows or hides.
  struct Point {
    std::vector<platform::Ref<platform::SceneObject>> list;
  };
  // Entry n applies at the n-th respawn, counting from 0.
  struct Deaths {
    std::vector<Point> list;
  };

  static constexpr int kMaxHits = 3;            // the third hit of any kind ends the level
  static constexpr int kCertainDeath = 9999;    // BloodCounter of a fatal hit
  static constexpr float kWakeUpDelay = 5.0f;   // seconds of black screen before a respawn wakes up

  // Level data
  std::string PlayerName = "Alan";
  platform::Ref<platform::Image> BlackFade;
  float FadeTime = 1;
  bool StartWithFadeOut = true;
  platform::Ref<platform::SceneObject> ElectricityEffect;
  std::shared_ptr<platform::AudioClip> ElectricityEffectClip;
  std::shared_ptr<platform::AudioClip> GasEffectClip;
  std::shared_ptr<platform::AudioClip> GetDamageClip;
  std::vector<platform::Ref<platform::SceneObject>> BloodIntensive;
  std::vector<platform::Ref<platform::SceneObject>> HideForLetter;
  Deaths HideAfterDeath;
  Deaths ShowAfterDeath;
  std::vector<int> DropItemsAfterDeath;
  std::vector<platform::Ref<platform::SceneObject>> RefreshObjectsAfterDeath;
  platform::Ref<platform::SceneObject> LooseWindow;
  platform::Ref<platform::SceneObject> WinnerWindow;
  platform::Ref<platform::SceneObject> GoodEnding;
  platform::Ref<platform::SceneObject> BadEnding;
  platform::Ref<TriggerSpace> TriggerGoodEnding;
  platform::Ref<TriggerSpace> TriggerBadEnding;
  platform::Ref<platform::TextLabel> TimeText;
  float TimeForReward = 0;
  platform::Ref<platform::SceneObject> Reward;
  platform::Ref<platform::SceneObject> DeadMax;
  float WaitAfterPunch = 2;
  bool isMobile = true;  // phone build: the mouse cursor is never touched

  // Working state
  int BloodCounter = 0;
  int DeathCounter = 0;
  bool IsFading = false;
  bool FadeOut = false;  // the running fade clears the screen
  bool FinishedGame = false;
  bool IsDead = false;
  float Waiting = 0;     // seconds into the running fade
  float PlayTime = 0;
  std::string LevelName;
  platform::Ref<platform::SceneObject> LastLetter;

  void Damage();
  void Punched();
  void Electricity();
  void Gas();
  void ElectricityPermaDeath();
  void GasPermaDeath();
  void PermaDeath();
  void Fade(bool Flag);
  void InstaFade(bool Flag);
  void Dead();
  void EndGame();
  void ShowLetter(platform::SceneObject* Letter);
  void HideLetter();
  bool IsShowLetter() const;
  bool IsShocked() const;
  void SetPlayerState(bool state);
  void EnableCursor(bool turn);
  void ChangeFog();

  // "mm:ss" of a play time, each part with a leading zero below 10.
  static std::string playTimeText(float seconds);

  // Voice folder of the player character, also without a manager in the level.
  static std::string playerName() { return instance ? instance->PlayerName : std::string("Alan"); }
  static bool playerIsDead() { return instance && instance->IsDead; }

  // For bots and tests.
  bool loseWindowShown() const;
  bool winWindowShown() const;
  // Which ending the win window shows: "good", "bad", or "" for none.
  std::string endingShown() const;
  // The index of the blood overlay shown, -1 for none.
  int bloodOverlayShown() const;

  void onCreate() override;
  void onLevelStart() override;
  void tick(float dt) override;
  void onDestroy() override { releaseInstance(this); }

 private:
  void showBlood();
  void disablePlayer(bool disabled);
  void shock(const std::shared_ptr<platform::AudioClip>& clip, bool withEffect);
  void permaDeath(const std::shared_ptr<platform::AudioClip>& clip, bool withEffect);
  void finishFade();
  void setFadeAlpha();
  void respawn();
  void refreshObjects();
  void applyDeathEntries();
  platform::Sequence punchedSequence();
  platform::Sequence wakeUp();
  void showEnding(bool good);
  void showReachedEnding();
  void showBlackFade(bool shown);
  // FadeTime, or 0 for a length that is no positive number.
  float fadeLength() const;
  void writePlayTime();
  void checkReward();
  void showCursor();
};
