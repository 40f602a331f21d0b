// Max, the companion of the cold store: his scripted escape (out of the cell, then either
// opening the back door for the player who waits there or going on alone), his voice lines
// with subtitles, and his footsteps, whose sound follows the surface under him and never
// repeats the same clip twice in a row.
#pragma once

#include <memory>
#include <vector>

#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"
#include "platform/kit/Footsteps.h"

class TriggerSpace;

class MaxLogic : public platform::Component, public platform::SingleInstance<MaxLogic> {
 public:
  static constexpr float kStepRayStart = 1.0f;  // above his feet
  static constexpr float kStepRayLength = 2.0f;

  // Level data
  std::vector<platform::Footsteps> footsteps;
  platform::Ref<platform::TimelinePlayer> TimelineEscape;
  platform::Ref<platform::TimelinePlayer> TimelineOpenDoor;
  platform::Ref<platform::TimelinePlayer> TimelineContinueEscape;
  platform::Ref<TriggerSpace> PlayerPlaceForOpenDoor;  // the player waits at the door
  platform::Ref<platform::AudioSource> Mouth;
  platform::Ref<platform::AudioSource> LeftStepSrc;
  platform::Ref<platform::AudioSource> RightStepSrc;
  // His lines that timelines call by number (SayLine), each said as Say says it.
  std::vector<std::shared_ptr<platform::AudioClip>> Lines;

  // Working state
  platform::Ref<platform::TimelinePlayer> ChoosedTimeline;
  bool IsPlaying = false;

  void StartEscape();
  void KillMax();
  // His line in the chosen language on Mouth, with its subtitle; a line not recorded in that
  // language is not said.
  void Say(std::shared_ptr<platform::AudioClip> Clip);
  // Lines[index] said; a number outside the list is reported and says nothing.
  void SayLine(int index);
  // Animation events.
  void LeftStep();
  void RightStep();

  void onCreate() override { claimInstance(this, "More than one MaxLogic"); }
  void tick(float dt) override;
  void onDestroy() override { releaseInstance(this); }

 private:
  void play(platform::TimelinePlayer* timeline);
  void step(platform::AudioSource* source);
  platform::Footsteps* surfaceUnder();
};
