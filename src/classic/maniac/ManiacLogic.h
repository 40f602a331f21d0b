// The maniac of the classic levels. Only what the noise alarm, the player's condition, the
// companions and the usable objects call so far: his rage, search, room and chase flags,
// whether he is about, and the entry points of a search, a chase, a stop, a catch, a reset and
// the pause.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

class Interactive;

class ManiacLogic : public platform::Component, public platform::SingleInstance<ManiacLogic> {
 public:
  bool Rage = false;       // a second noise during an alert; stays set for the level
  bool IsChasing = false;
  platform::Ref<platform::TimelinePlayer> TimelineSearching;
  platform::Ref<platform::TimelinePlayer> ChoosedTimeline;
  bool PlayTimeline = false;  // a search timeline plays
  bool InOtherRoom = false;   // in Max's room
  bool CanChase = true;       // no no-chase volume holds the player

  // A second noise during an alert: the maniac becomes enraged.
  void AgainMakedNoise();
  // The approach timeline to play instead of the noise component's default one, or null.
  platform::TimelinePlayer* NeedChangeNoise();
  void Say(std::shared_ptr<platform::AudioClip> Clip);
  // The alert ended with the player hidden: search, passing over the objects of SkipCheck.
  void StartEnter(const std::vector<platform::Ref<Interactive>>& SkipCheck);
  void ChaseForPlayer();
  void RefreshManiac();
  void StopChase();
  // The chosen timeline is the search.
  bool IsManiacSearch() const;
  // He chases, or an alert runs: companions hold their chatter.
  bool ManiacNear() const;
  void GamePaused();
  void GameUnpaused();
  // The chase sequence at once, without its wait.
  void HardChase();
  // Stops where he stands, breaking off a search timeline.
  void WaitHere();
  void Kill();

  void onCreate() override { claimInstance(this, "More than one ManiacLogic"); }
  void onDestroy() override { releaseInstance(this); }
};
