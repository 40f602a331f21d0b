// A bear trap opened by rapid tapping: each tap opens the jaws a little; a pause of more than
// 0.15 seconds lets them close again, so only a quick series of taps frees the player.
#pragma once

#include <memory>
#include <vector>

#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Object.h"

class Trap : public platform::Component {
 public:
  static constexpr const char* kCloseState = "TrapClose";
  static constexpr float kCloseSpeed = 10;
  static constexpr float kTapWindow = 0.15f;  // seconds after the last tap before the jaws close again

  // Level data
  platform::Ref<platform::ClipPlayer> anim;  // found on the object if not set
  platform::Ref<platform::AudioSource> source;
  std::shared_ptr<platform::AudioClip> audioTrap;
  std::shared_ptr<platform::AudioClip> audioUnloked;
  std::vector<std::shared_ptr<platform::AudioClip>> audioUnlock;  // one per tap, at random
  platform::EventHook isUnlockEvent;

  // Working state
  bool isOpened = false;  // a tap has set the jaws going
  bool isUnlock = false;  // open: the player is free

  void OpenTrap();
  void CloseTrap();

  void onLevelStart() override;

 private:
  void checkOpened();
  void play(const std::shared_ptr<platform::AudioClip>& clip);
};
