// An invisible volume of the classic levels that acts when a body of a given tag enters or
// leaves it: it speaks a line, makes noise, marks a safe hiding place, keeps the player
// crouched, hurts or kills, ends the level, springs a trap, starts a timeline, stops the
// maniac, or only records that the player has been there (`Used`, read by others).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Object.h"

class Interactive;

enum class MethodTriggerEnum {
  PlaySound = 0,
  PlayerSay = 1,
  MakeNoise = 2,
  SafePlace = 3,
  CantStand = 4,
  Electricity = 5,
  Trigger = 6,
  EndGame = 7,
  ActiveObj = 8,
  InvokeEvent = 9,
  ManiacSay = 10,
  Damage = 11,
  Trap = 12,
  StartTimeline = 13,
  CantChase = 14,
  PowerUseIfNotUsedInChasing = 15,
  Gas = 16,
  StopChaseAndTimeline = 17,
  CatchWithoutRaycast = 18,
  DisactiveObj = 19,
};

class TriggerSpace : public platform::Component {
 public:
  static constexpr float kCatchReach = 2.0f;  // units between the maniac and the player's head

  // Level data
  MethodTriggerEnum MethodTrigger = MethodTriggerEnum::PlaySound;
  std::string ForTag = "Player";
  bool SingleUse = true;
  std::shared_ptr<platform::AudioClip> Clip;
  platform::Ref<platform::SceneObject> ActiveObj;
  platform::EventHook NewEvent;
  float DelayBetweenDamage = 0;
  platform::Ref<Interactive> TrapTarget;
  platform::Ref<platform::TimelinePlayer> TimelineForPlay;
  platform::Ref<Interactive> ForPowerUse;
  bool OnTriggerOnly = false;

  // Working state
  platform::Ref<platform::AudioSource> Audio;  // the player's mouth, for PlayerSay
  std::array<std::shared_ptr<platform::AudioClip>, 2> Clips;  // Clip in Russian, English
  bool Used = false;
  float Waiting = 0;  // seconds to the next hit of a Damage volume

  void Trigger();
  void UnTrigger();

  // For bots and tests: tagged bodies inside now.
  int bodiesInside() const { return m_inside; }

  void onLevelStart() override;
  void tick(float dt) override;
  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

 private:
  void enter();
  void leave();
  void traceLine(const char* what) const;
  void playerSay();
  void hit();
  bool maniacWithinReach() const;
  float damageDelay() const;

  int m_inside = 0;
};
