/*
 * Drives a timeline by the clock: advance() works out the next time, evaluate() poses the
 * transform and activation tracks there, and runCues() then starts the states, sounds and signals
 * passed on the way. Cue code can call back into the player, so starts, stops, pauses and jumps
 * change m_generation, and advance() drops the rest of its frame once the number differs.
 * m_targets holds one object per track in track order; bindTracks() fills it, and m_boundAsset
 * tells for which asset.
 */
#include "platform/animation/TimelinePlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/OperationCall.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<TimelineBinding> bindingType("TimelineBinding", [](auto& t) {
  t.field("track", &TimelineBinding::track);
  t.field("target", &TimelineBinding::target);
});

static const Registration<TimelinePlayer> timelinePlayerType("TimelinePlayer", [](auto& t) {
  t.field("timeline", &TimelinePlayer::timeline);
  t.field("bindings", &TimelinePlayer::bindings);
  t.field("playOnStart", &TimelinePlayer::playOnStart);
  t.field("onStopped", &TimelinePlayer::onStopped);
  // play() is overloaded, so the cast picks the one without arguments.
  t.operation("Play", static_cast<void (TimelinePlayer::*)()>(&TimelinePlayer::play));
  t.operation("Stop", &TimelinePlayer::stop);
  t.operation("Pause", &TimelinePlayer::pause);
  t.operation("Resume", &TimelinePlayer::resume);
});

std::string TimelinePlayer::caller() const { return "TimelinePlayer on " + object().path(); }

void TimelinePlayer::onEnable() { engine().system<AnimationSystem>().add(*this); }

void TimelinePlayer::onDisable() {
  // Unlike onEnable(), this copes with an animation system that can no longer be found.
  if (auto* system = engine().findSystem<AnimationSystem>()) system->remove(*this);
}

void TimelinePlayer::onLevelStart() {
  if (playOnStart) play();
}

double TimelinePlayer::duration() const { return timeline ? timeline->duration() : 0.0; }

void TimelinePlayer::play() {
  switch (m_state) {
    case TimelineState::Playing: return;
    case TimelineState::Paused: return resume();
    case TimelineState::Stopped: return start();
  }
}

void TimelinePlayer::play(std::shared_ptr<TimelineAsset> other) {
  if (other != timeline) {
    // Stopping comes first, while the old timeline is still in place for the listeners. The time
    // is reset separately because stop() returns early on a stopped player, which setTime() may
    // have left at another time.
    stop();
    timeline = std::move(other);
    m_time = 0;
  }
  play();
}

void TimelinePlayer::start() {
  if (!timeline) {
    engine().log().error(caller() + ": no timeline to play");
    return;
  }
  bindTracks();
  m_state = TimelineState::Playing;
  m_speed = 1;
  // m_time is kept, so a setTime() made while stopped decides where the timeline starts. Cues at
  // exactly that time are not run here: the flag makes the first advance() count them in.
  m_includeStart = true;
  ++m_generation;
  evaluate(m_time);
}

void TimelinePlayer::stop() {
  if (m_state == TimelineState::Stopped) return;
  // State, time and sounds are settled before the listeners are told, so a listener that calls
  // play() starts from 0 and one that calls stop() returns at once.
  m_state = TimelineState::Stopped;
  m_time = 0;
  ++m_generation;
  eachStartedSound([](AudioSource& s) { s.stop(); });
  m_sounds.clear();
  stopped.raise(*this);
  onStopped.invoke();
}

void TimelinePlayer::pause() {
  if (m_state != TimelineState::Playing) return;
  m_state = TimelineState::Paused;
  ++m_generation;
  eachStartedSound([](AudioSource& s) { s.pause(); });
}

void TimelinePlayer::resume() {
  if (m_state != TimelineState::Paused) return;
  m_state = TimelineState::Playing;
  eachStartedSound([](AudioSource& s) { s.unpause(); });
}

void TimelinePlayer::setTime(double seconds) {
  // NaN has to be refused before the clamp, which would let it through.
  if (!std::isfinite(seconds) || !timeline) return;
  m_time = std::clamp(seconds, 0.0, duration());
  m_includeStart = true;
  // When a cue calls this, the advance() under way sees the change and returns without overwriting
  // the new time.
  ++m_generation;
  if (m_boundAsset != timeline.get()) bindTracks();
  evaluate(m_time);
}

void TimelinePlayer::setSpeed(float speed) {
  // Zero is accepted: the timeline then counts as playing while its time stands still.
  if (std::isfinite(speed) && speed >= 0) m_speed = speed;
}

void TimelinePlayer::bind(const std::string& track, SceneObject* target) {
  auto it = std::find_if(bindings.begin(), bindings.end(), [&](const TimelineBinding& b) { return b.track == track; });
  if (it == bindings.end()) bindings.push_back({track, target});
  else it->target.reset(target);
  // Makes the next advance() or setTime() look the targets up again.
  m_boundAsset = nullptr;
}

SceneObject* TimelinePlayer::boundObject(std::string_view track) const {
  // When a track is listed twice, the first binding wins.
  for (const TimelineBinding& b : bindings)
    if (b.track == track) return b.target.get();
  return nullptr;
}

void TimelinePlayer::bindTracks() {
  // Only compared with the current timeline's address, so it need not keep the asset alive.
  m_boundAsset = timeline.get();
  m_targets.assign(timeline->tracks().size(), nullptr);
  for (std::size_t i = 0; i < timeline->tracks().size(); ++i) {
    const std::string& name = timeline->tracks()[i].name;
    // A track without an object keeps its empty entry, so the indices still match the tracks;
    // evaluate() and runCue() skip it.
    m_targets[i].reset(boundObject(name));
    if (!m_targets[i])
      engine().log().error(caller() + ": track \"" + name + "\" of " + timeline->assetPath() + " is not bound to an object");
  }
  // The opposite check: a binding whose name matches no track, such as a misspelt one, is logged
  // too.
  for (const TimelineBinding& b : bindings)
    if (timeline->findTrack(b.track) < 0)
      engine().log().error(caller() + ": binds \"" + b.track + "\", which " + timeline->assetPath() + " has no track of");
}

void TimelinePlayer::advance(float dt) {
  if (m_state != TimelineState::Playing || !timeline) return;
  // Kept alive here: a cue may replace the timeline while its cues are running.
  const std::shared_ptr<TimelineAsset> playing = timeline;
  if (m_boundAsset != playing.get()) bindTracks();
  const double from = m_time;
  const double end = duration();
  // With dt 0.02 and speed 1.5, a timeline at 1.0 goes to 1.03. A step past the end is cut to the
  // duration, so the last pose and the last cues are those of the end itself.
  double to = from + static_cast<double>(dt) * m_speed;
  const bool ends = to >= end;
  if (ends) to = end;
  const std::uint64_t generation = m_generation;
  evaluate(to);
  // Posing may already have led to a stop, pause or jump; m_time then belongs to that call and
  // must not be set to `to`.
  if (generation != m_generation || !runCues(*playing, from, to, m_includeStart)) return;
  m_includeStart = false;
  m_time = to;
  if (ends) stop();
}

void TimelinePlayer::evaluate(double time) {
  const auto& tracks = timeline->tracks();
  const float t = static_cast<float>(time);
  for (std::size_t i = 0; i < tracks.size() && i < m_targets.size(); ++i) {
    SceneObject* target = m_targets[i].get();
    if (!target) continue;
    const TimelineTrack& track = tracks[i];
    if (track.type == TimelineTrackType::Transform) {
      track.path.apply(target->transform(), t, track.worldSpace);
    } else if (track.type == TimelineTrackType::Activation) {
      const bool active = track.activeAt(t);
      if (target->activeSelf() != active) target->setActive(active);
    }
  }
}

// Relies on the cues being sorted by time: it finds the first one due and walks on until one lies
// after `to`. From 1.0 to 1.03, cues at 1.0, 1.02 and 1.05 give only the one at 1.02, or the first
// two with includeFrom.
bool TimelinePlayer::runCues(const TimelineAsset& asset, double from, double to, bool includeFrom) {
  const auto& cues = asset.cues();
  auto next = std::find_if(cues.begin(), cues.end(), [&](const TimelineCue& c) { return includeFrom ? c.time >= from : c.time > from; });
  const std::uint64_t generation = m_generation;
  for (; next != cues.end() && next->time <= to; ++next) {
    // Cue code that asks for time() gets the cue's own time, not the end of the frame's step.
    m_time = next->time;
    runCue(asset, *next);
    if (generation != m_generation) return false;
  }
  return true;
}

void TimelinePlayer::runCue(const TimelineAsset& asset, const TimelineCue& cue) {
  const TimelineTrack& track = asset.tracks()[cue.track];
  SceneObject* target = cue.track < m_targets.size() ? m_targets[cue.track].get() : nullptr;
  if (!target) return;
  switch (track.type) {
    case TimelineTrackType::Animation: return startState(track, track.states[cue.index], *target);
    case TimelineTrackType::Audio: return startSound(track, track.sounds[cue.index], *target);
    case TimelineTrackType::Signal: return sendSignal(track, track.signals[cue.index], *target);
    // evaluate() poses these from the time alone, so they have nothing to start.
    case TimelineTrackType::Transform:
    case TimelineTrackType::Activation: return;
  }
}

void TimelinePlayer::startState(const TimelineTrack& track, const AnimationCue& cue, SceneObject& target) {
  Animator* animator = target.getComponent<Animator>();
  if (!animator) {
    engine().log().error(caller() + ": track \"" + track.name + "\": " + target.path() + " has no Animator");
    return;
  }
  animator->play(cue.state, cue.normalizedTime);
}

void TimelinePlayer::startSound(const TimelineTrack& track, const AudioCue& cue, SceneObject& target) {
  AudioSource* source = target.getComponent<AudioSource>();
  if (!source) {
    engine().log().error(caller() + ": track \"" + track.name + "\": " + target.path() + " has no AudioSource");
    return;
  }
  source->clip = cue.clip;
  if (cue.volume) source->volume = *cue.volume;
  source->play();
  // Drops entries whose source is gone or silent, which keeps the list from growing over a long
  // timeline.
  std::erase_if(m_sounds, [](const StartedSound& s) { return !s.source || !s.source->isPlaying(); });
  m_sounds.push_back({source, cue.clip});
}

void TimelinePlayer::sendSignal(const TimelineTrack& track, const SignalCue& cue, SceneObject& target) {
  for (auto& c : target.components()) {
    // Only the first live component of the track's type gets the signal; the loop ends after that
    // call.
    if (c->destroyPending() || !track.component->isInstance(*c)) continue;
    callOperation(*c, *track.component, *cue.operation, cue.argument, caller() + " (track \"" + track.name + "\")");
    return;
  }
  engine().log().error(caller() + ": track \"" + track.name + "\": " + target.path() + " has no " + track.component->name);
}

template <class F>
void TimelinePlayer::eachStartedSound(F&& fn) {
  // A source that has since been given another clip is left alone, as its sound is no longer the
  // timeline's.
  for (const StartedSound& s : m_sounds)
    if (AudioSource* source = s.source.get(); source && source->clip == s.clip) fn(*source);
}

}  // namespace platform
