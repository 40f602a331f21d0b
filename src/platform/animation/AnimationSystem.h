// The animation stage of the frame (after ticks, sequences and scheduled operations, before
// the late tick): advances every enabled timeline player, then every animator, then every
// clip player, by the frame's game time, so a timeline that starts a state or moves an
// object does so before the poses of this frame are applied.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/RefList.h"

namespace platform {

class Animator;
class ClipPlayer;
class TimelinePlayer;

class AnimationSystem : public Subsystem {
 public:
  void animate(float dt) override;

  // Components join while enabled, in the order they were enabled.
  void add(Animator& animator);
  void remove(Animator& animator);
  void add(ClipPlayer& player);
  void remove(ClipPlayer& player);
  void add(TimelinePlayer& player);
  void remove(TimelinePlayer& player);

 private:
  template <class T>
  static void advanceAll(const RefList<T>& members, float dt);

  RefList<Animator> m_animators;
  RefList<ClipPlayer> m_clipPlayers;
  RefList<TimelinePlayer> m_timelines;
};

}  // namespace platform
