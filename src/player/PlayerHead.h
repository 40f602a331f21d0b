// The player's master switch in the classic levels, on the head (the camera's parent):
// disabling the player stops the body and tells every other component that the player is out
// of action. It also decides whether the player may use objects at all, performs the keyboard
// use of objects (a short tap of the use key at an object within reach), and plays one-shot
// sounds at the head.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/input/Key.h"

class Interactive;

class PlayerHead : public platform::Component, public platform::SingleInstance<PlayerHead> {
 public:
  static constexpr float kUseReach = 2.0f;        // units from the head
  static constexpr float kLongestTap = 0.3f;      // seconds; a longer hold uses nothing
  static constexpr int kIgnoredLayer = 2;         // the use ray passes through this layer

  // Level data
  platform::Key UseKey = platform::Key::E;
  std::string NewSoundPrefab;  // template of the one-shot sound object

  // Working state
  bool IsDisabledPlayer = false;
  bool CanUseInteractive = true;
  bool IsPressed = false;
  float Waiting = 0;  // seconds the use key has been held
  platform::Ref<Interactive> LastInteractive;

  void DisablePlayer(bool Flag);
  void SetCanUseInteractive(bool Flag);
  void PlaySound(std::shared_ptr<platform::AudioClip> Clip);

  static bool playerDisabled() { return instance && instance->IsDisabledPlayer; }
  static bool playerMayUseObjects() { return !instance || instance->CanUseInteractive; }
  // The classic body reads the touch controls rather than the keyboard.
  static bool touchInputInUse();

  void onCreate() override { claimInstance(this, "More than one PlayerHead"); }
  void tick(float dt) override;
  void onDestroy() override { releaseInstance(this); }

 private:
  // The object with an Interactive straight ahead within reach, if any.
  Interactive* aimedInteractive() const;
  void pressUseKey();
  void releaseUseKey();
};
