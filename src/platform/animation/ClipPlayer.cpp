/*
 * Plays animation clips on an object by keeping one state per distinct clip, with its own time,
 * speed and playing flag. The states are built from the registered fields on first use, so the
 * methods that need them gather first. Starting a clip stops the others, makes it current and
 * poses the object at once; advance then moves the time of playing states and poses again. Posing
 * goes through one method, which looks up a clip's targets the first time and keeps them.
 */
#include "platform/animation/ClipPlayer.h"

#include <cmath>
#include <utility>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<ClipPlayer> clipPlayerType("ClipPlayer", [](auto& t) {
  t.field("clips", &ClipPlayer::clips);
  t.field("defaultClip", &ClipPlayer::defaultClip);
  t.field("playOnStart", &ClipPlayer::playOnStart);
  // Play is overloaded, so the casts choose which version each operation name calls.
  t.operation("Play", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::play));
  t.operation("PlayClip", static_cast<void (ClipPlayer::*)(std::string_view)>(&ClipPlayer::play));
  t.operation("Stop", &ClipPlayer::stop);
});

std::string ClipPlayer::caller() const { return "ClipPlayer on " + object().path(); }

void ClipPlayer::onEnable() { engine().system<AnimationSystem>().add(*this); }

void ClipPlayer::onDisable() {
  // The system is looked up without being assumed to exist, so disabling does nothing when it is
  // not found.
  if (auto* system = engine().findSystem<AnimationSystem>()) system->remove(*this);
}

void ClipPlayer::onLevelStart() {
  if (playOnStart) play();
}

// Fills the states once, although const, because plain queries may be the first to need them.
// Later changes to the clips field are not picked up; setClip can still add one. Without a default
// clip the first gathered clip becomes current.
void ClipPlayer::gatherClips() const {
  if (m_gathered) return;
  m_gathered = true;
  for (const auto& c : clips) addState(c);
  if (defaultClip) m_current = addState(defaultClip);
  else if (!m_states.empty()) m_current = 0;
}

// Returns the index of the clip's state, adding one if it is new, so a clip listed twice or also
// set as default has a single state. For null it returns the current index, leaving an assignment
// to m_current without effect.
int ClipPlayer::addState(std::shared_ptr<AnimationClip> clip) const {
  if (!clip) return m_current;
  for (std::size_t i = 0; i < m_states.size(); ++i)
    if (m_states[i].clip == clip) return static_cast<int>(i);
  m_states.push_back({std::move(clip)});
  // The three lists share one index and must grow together.
  m_targets.emplace_back();
  m_targetsFound.push_back(false);
  return static_cast<int>(m_states.size() - 1);
}

// Gives the first clip with this name, or -1; a later clip of the same name cannot be reached by
// name.
int ClipPlayer::indexOf(std::string_view clipName) const {
  gatherClips();
  for (std::size_t i = 0; i < m_states.size(); ++i)
    if (m_states[i].clip->name() == clipName) return static_cast<int>(i);
  return -1;
}

const ClipState* ClipPlayer::current() const {
  gatherClips();
  return m_current >= 0 ? &m_states[static_cast<std::size_t>(m_current)] : nullptr;
}

// Reuses the const lookup; casting the const away is allowed because this object is not const
// here.
ClipState* ClipPlayer::current() { return const_cast<ClipState*>(std::as_const(*this).current()); }

std::shared_ptr<AnimationClip> ClipPlayer::clip() const {
  const ClipState* s = current();
  return s ? s->clip : nullptr;
}

// Changes which clip is current but starts and stops nothing. Null is ignored.
void ClipPlayer::setClip(std::shared_ptr<AnimationClip> newClip) {
  gatherClips();
  if (newClip) m_current = addState(std::move(newClip));
}

ClipState* ClipPlayer::state(std::string_view clipName) {
  int i = indexOf(clipName);
  return i >= 0 ? &m_states[static_cast<std::size_t>(i)] : nullptr;
}

void ClipPlayer::play() {
  gatherClips();
  if (m_current < 0) {
    engine().log().error(caller() + ": no clip to play");
    return;
  }
  startPlaying(static_cast<std::size_t>(m_current));
}

void ClipPlayer::play(std::string_view clipName) {
  int i = indexOf(clipName);
  if (i < 0) {
    engine().log().error(caller() + ": no clip \"" + std::string(clipName) + "\" to play");
    return;
  }
  startPlaying(static_cast<std::size_t>(i));
}

// Starts the state at this index, which must be valid. It resumes from the stored time unless that
// already lies at the end it moves towards: in a clip of 2 seconds, time 2 restarts at 0 for speed
// 1, and time 0 restarts at 2 for speed -1.
void ClipPlayer::startPlaying(std::size_t index) {
  for (ClipState& s : m_states) s.playing = false;
  ClipState& s = m_states[index];
  if (s.speed >= 0 && s.time >= s.length()) s.time = 0;
  if (s.speed < 0 && s.time <= 0) s.time = s.length();
  s.playing = true;
  m_current = static_cast<int>(index);
  // Posing now shows the clip without waiting for the next advance.
  pose(index, s.time);
}

// Times are kept, so a later play continues from where the clip stopped.
void ClipPlayer::stop() {
  gatherClips();
  for (ClipState& s : m_states) s.playing = false;
}

bool ClipPlayer::isPlaying() const {
  const ClipState* s = current();
  return s && s->playing;
}

bool ClipPlayer::isPlaying(std::string_view clipName) const {
  int i = indexOf(clipName);
  return i >= 0 && m_states[static_cast<std::size_t>(i)].playing;
}

float ClipPlayer::speed() const {
  const ClipState* s = current();
  return s ? s->speed : 1.0f;
}

// Infinite and NaN speeds are ignored, since they would spoil the time for good once added to it.
void ClipPlayer::setSpeed(float speed) {
  if (ClipState* s = current(); s && std::isfinite(speed)) s->speed = speed;
}

float ClipPlayer::time() const {
  const ClipState* s = current();
  return s ? s->time : 0.0f;
}

// Moves the current clip within its length but does not pose; the object follows at the next
// advance if the clip is playing.
void ClipPlayer::setTime(float seconds) {
  if (ClipState* s = current(); s && std::isfinite(seconds)) s->time = clamp(seconds, 0.0f, s->length());
}

float ClipPlayer::length() const {
  const ClipState* s = current();
  return s ? s->length() : 0.0f;
}

float ClipPlayer::normalizedTime() const {
  const ClipState* s = current();
  return s ? s->normalizedTime() : 0.0f;
}

void ClipPlayer::setNormalizedTime(float normalizedTime) { setTime(normalizedTime * length()); }

// Shows a moment of a clip without changing its stored time or whether it plays.
void ClipPlayer::sample(std::string_view clipName, float time) {
  int i = indexOf(clipName);
  if (i < 0) {
    engine().log().error(caller() + ": no clip \"" + std::string(clipName) + "\" to sample");
    return;
  }
  pose(static_cast<std::size_t>(i), time);
}

void ClipPlayer::sample(float time) {
  // The call to current also gathers the clips, so m_current is settled before it is used.
  if (current()) pose(static_cast<std::size_t>(m_current), time);
}

void ClipPlayer::pose(std::size_t index, float time) {
  const AnimationClip& clip = *m_states[index].clip;
  // The search for targets runs once per clip, at its first pose.
  if (!m_targetsFound[index]) {
    m_targets[index] = findTrackTargets(object(), clip.tracks(), caller() + " (clip \"" + clip.name() + "\")");
    m_targetsFound[index] = true;
  }
  // NaN would not be caught by clamping, so times that are not finite become 0 first.
  applyTracks(clip.tracks(), m_targets[index], clamp(std::isfinite(time) ? time : 0.0f, 0.0f, clip.length()));
}

void ClipPlayer::advance(float dt) {
  gatherClips();
  for (std::size_t i = 0; i < m_states.size(); ++i) {
    ClipState& s = m_states[i];
    if (!s.playing) continue;
    const float length = s.length();
    s.time += dt * s.speed;
    if (s.clip->loop()) {
      // Wraps over any number of loops: in a clip of 2 seconds, 5.5 becomes 1.5. The remainder
      // keeps its sign, so backwards play from 0.1 to -0.2 needs the length added and lands on
      // 1.8.
      s.time = std::fmod(s.time, length);
      if (s.time < 0) s.time += length;
    } else if ((s.speed > 0 && s.time >= length) || (s.speed < 0 && s.time <= 0)) {
      // The end depends on direction, and the time is pinned to it. The pose below still runs
      // after the flag is cleared, so the object rests exactly on the first or last moment.
      s.time = clamp(s.time, 0.0f, length);
      s.playing = false;
    }
    pose(i, s.time);
  }
}

}  // namespace platform
