/*
 * Steps the animation components once a frame, one kind after another, through a shared template.
 * Membership follows the components' own calls: an Animator adds itself when enabled and removes
 * itself when disabled.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/animation/TimelinePlayer.h"

namespace platform {

template <class T>
void AnimationSystem::advanceAll(const RefList<T>& members, float dt) {
  members.forEach([&](T& member) {
    // A member advanced earlier in the frame may have disabled or destroyed this one, so its state
    // is checked right before its turn.
    if (member.destroyPending() || !member.isActiveAndEnabled()) return;
    guarded(member, "animate", [&] { member.advance(dt); });
  });
}

void AnimationSystem::animate(float dt) {
  advanceAll(m_timelines, dt);
  advanceAll(m_animators, dt);
  // Clip players come last, so their pose stands where an animator moved the same object.
  advanceAll(m_clipPlayers, dt);
}

void AnimationSystem::add(Animator& animator) { m_animators.add(animator); }
void AnimationSystem::remove(Animator& animator) { m_animators.remove(animator); }
void AnimationSystem::add(ClipPlayer& player) { m_clipPlayers.add(player); }
void AnimationSystem::remove(ClipPlayer& player) { m_clipPlayers.remove(player); }
void AnimationSystem::add(TimelinePlayer& player) { m_timelines.add(player); }
void AnimationSystem::remove(TimelinePlayer& player) { m_timelines.remove(player); }

}  // namespace platform
