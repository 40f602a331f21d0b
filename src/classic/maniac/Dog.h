// A chained watchdog: calm until the player comes within growling distance, bites within
// eating distance (a noise, the player's cry and a slowed player; during the maniac's search it
// sets him on the player at once), and barks the alarm while an alert runs. Its animation
// controller follows the int parameter "State": 0 calm, 1 growling, 2 biting, 3 barking.
#pragma once

#include <memory>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Dog : public platform::Component {
 public:
  enum State { Calm = 0, Growling = 1, Biting = 2, Barking = 3 };
  static constexpr const char* kStateParameter = "State";

  // Level data
  float RawrDistance = 10;
  float EatDistance = 5;
  float SlowMultiplier = 0.3f;  // of the player's walking and crouching speeds while bitten
  std::shared_ptr<platform::AudioClip> RawrClip;
  std::shared_ptr<platform::AudioClip> EatClip;
  std::shared_ptr<platform::AudioClip> AlarmClip;
  std::shared_ptr<platform::AudioClip> SoundForSayPlayerDog;
  platform::Ref<platform::Animator> Anim;
  platform::Ref<platform::AudioSource> Audio;

  // Working state
  platform::Vec3 FirstLook;  // the point it faces when calm

  // The "State" parameter (calm without a controller).
  int state() const;

  void onLevelStart() override;
  void tick(float dt) override;

 private:
  // Sets the state and plays its clip; false when it was in that state already.
  bool enter(State next, const std::shared_ptr<platform::AudioClip>& clip);
  void bite();
  void calmDown();
  void facePlayer(platform::Vec3 player);
  static void restorePlayerSpeeds();
  float slowMultiplier() const;

  State m_state = Calm;  // kept here too, so a dog without a controller behaves the same
};
