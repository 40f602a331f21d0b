/*
 * Records each tracked transform's world pose before and after a physics step and turns the pair
 * into a drawing offset. Call beginStep before the step and endStep after it; offset then blends
 * the two poses for the nearest tracked ancestor. The records are keyed by address and read
 * through it, so a transform must be untracked before it goes away.
 */
#include "platform/core/SteppedPoses.h"

#include "platform/core/Clock.h"
#include "platform/core/Transform.h"

namespace platform {

Mat4 DrawOffset::matrix(const Mat4& steppedWorld) const {
  if (none()) return steppedWorld;
  // Maps a point p to to + turn * (p - from), the same motion as point(), so the object turns
  // about its stepped position.
  return Mat4::trs(to - turn * from, turn, Vec3::one()) * steppedWorld;
}

void SteppedPoses::track(const Transform& moved) {
  auto [it, added] = m_poses.try_emplace(&moved);
  Record& r = it->second;
  if (added) {
    // Both poses start equal, so nothing slides before the first step.
    r.previousPosition = r.currentPosition = moved.position();
    r.previousRotation = r.currentRotation = moved.rotation();
  }
  ++r.owners;
}

void SteppedPoses::untrack(const Transform& moved) {
  auto it = m_poses.find(&moved);
  if (it != m_poses.end() && --it->second.owners <= 0) m_poses.erase(it);
}

void SteppedPoses::beginStep() {
  // The pose as it stands now: the last step's result, or where game code put it since.
  for (auto& [t, r] : m_poses) {
    r.previousPosition = t->position();
    r.previousRotation = t->rotation();
  }
}

void SteppedPoses::endStep() {
  for (auto& [t, r] : m_poses) {
    r.currentPosition = t->position();
    r.currentRotation = t->rotation();
  }
}

const SteppedPoses::Record* SteppedPoses::nearestRecord(const Transform& t, const Transform*& owner) const {
  if (m_poses.empty()) return nullptr;
  for (const Transform* a = &t; a; a = a->parent()) {
    auto it = m_poses.find(a);
    if (it != m_poses.end()) {
      owner = a;
      return &it->second;
    }
  }
  return nullptr;
}

DrawOffset SteppedPoses::offset(const Transform& t) const {
  const Transform* owner = nullptr;
  const Record* r = nearestRecord(t, owner);
  if (!r) return {};
  const float f = m_clock.physicsStepFraction();
  const Vec3 position = owner->position();
  const Quat rotation = owner->rotation();
  DrawOffset o;
  o.from = position;
  // With x going from 0 to 1 in the step and a fraction of 0.25, it is drawn at 0.25. A position
  // changed since the step no longer matches and is used as it is.
  o.to = position == r->currentPosition ? lerp(r->previousPosition, r->currentPosition, f) : position;
  if (rotation == r->currentRotation && r->previousRotation != r->currentRotation)
    o.turn = Quat::slerp(r->previousRotation, r->currentRotation, f) * rotation.inverse();
  return o;
}

Mat4 SteppedPoses::drawnMatrix(const Transform& t) const { return offset(t).matrix(t.localToWorldMatrix()); }

}  // namespace platform
