// The world poses that physics steps gave the objects they move (bodies, the character
// capsule), kept for the last two steps so that the drawing can show each such object, and
// everything it carries, between them. Game logic reads the transforms, which hold the stepped
// pose; only what is drawn or heard goes through `offset`.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "platform/core/Math.h"

namespace platform {

class Clock;
class Transform;

// The rigid motion from where an object stands (its stepped world pose) to where it is drawn.
struct DrawOffset {
  Vec3 from;   // the stepped position of the moved ancestor (or the object itself)
  Vec3 to;     // its drawn position
  Quat turn;   // its drawn rotation relative to its stepped one

  bool none() const { return from == to && turn == Quat::identity(); }
  Vec3 point(Vec3 stepped) const { return to + turn * (stepped - from); }
  Quat rotation(Quat stepped) const { return turn * stepped; }
  Mat4 matrix(const Mat4& steppedWorld) const;
};

class SteppedPoses {
 public:
  explicit SteppedPoses(const Clock& clock) : m_clock(clock) {}

  // Components that move their object in physics steps register it while enabled; several
  // may register one object, which stays registered until each has let it go.
  void track(const Transform& moved);
  void untrack(const Transform& moved);
  bool tracks(const Transform& t) const { return m_poses.contains(&t); }
  std::size_t count() const { return m_poses.size(); }

  // Around each physics step. A pose that changed since the last step was set by game code
  // (a teleport): the step starts from it instead of sliding there.
  void beginStep();
  void endStep();

  // For `t`: the motion of its nearest registered self-or-ancestor from the stepped pose to the
  // pose interpolated between the last two steps at the clock's step fraction. Position and
  // rotation changed outside a step are drawn as they are (a teleport snaps; a turn by the
  // mouse in a frame's tick shows at once).
  DrawOffset offset(const Transform& t) const;
  // The world matrix `t` is drawn with.
  Mat4 drawnMatrix(const Transform& t) const;

 private:
  struct Record {
    Vec3 previousPosition, currentPosition;
    Quat previousRotation, currentRotation;
    int owners = 0;
  };

  const Record* nearestRecord(const Transform& t, const Transform*& owner) const;

  const Clock& m_clock;
  std::unordered_map<const Transform*, Record> m_poses;
};

}  // namespace platform
