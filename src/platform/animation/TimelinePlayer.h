// Timeline player component: plays a TimelineAsset on the level objects bound to its track
// names (the maniac's searches and kills, a door that bursts open), so game code can start,
// stop, pause and speed up an authored sequence and hear when it has stopped.
//
// Bindings come from level data: a list of {track, target} pairs, the target a path in the
// level; a track without a binding is logged when the timeline starts and left out.
// Each frame (animation stage, game time x the root speed) the tracks are evaluated at the new
// time, then the cues passed since the last frame (states, sounds, signals) run once each in
// time order, also when one frame steps over several; cues at the time the timeline starts or
// jumps to run too. A cue's call may stop, pause or replace the timeline; the cues after it
// then wait. Reaching the duration stops the timeline. Stopping leaves every bound object
// where it stands, rewinds to 0, stops the sounds the timeline started, and raises `stopped`
// and `onStopped`. A disabled player keeps its state and does not advance.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/TimelineAsset.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/EventHook.h"

namespace platform {

class AudioSource;
class SceneObject;

struct TimelineBinding {
  std::string track;
  Ref<SceneObject> target;
};

enum class TimelineState { Stopped, Playing, Paused };

class TimelinePlayer : public Component {
 public:
  std::shared_ptr<TimelineAsset> timeline;  // level data: resource path of the timeline
  std::vector<TimelineBinding> bindings;
  bool playOnStart = false;
  EventHook onStopped;
  Event<TimelinePlayer&> stopped;

  // From stopped: starts at time() with root speed 1. Paused: resumes. Playing: nothing.
  void play();
  // Replaces the timeline (stopping the one that plays) and plays the new one from its start.
  void play(std::shared_ptr<TimelineAsset> other);
  void stop();
  void pause();
  void resume();

  TimelineState state() const { return m_state; }
  bool isPlaying() const { return m_state == TimelineState::Playing; }
  double time() const { return m_time; }
  // Jumps to a time (clamped to the duration) and poses the tracks there; the cues in between do not run.
  void setTime(double seconds);
  double duration() const;
  // The root playing speed of the running timeline; negative and non-finite speeds are refused.
  float speed() const { return m_speed; }
  void setSpeed(float speed);

  // Binds a track to an object from code (replacing a binding of that track).
  void bind(const std::string& track, SceneObject* target);
  SceneObject* boundObject(std::string_view track) const;

  void onEnable() override;
  void onLevelStart() override;
  void onDisable() override;

  // Called by the animation system once a frame.
  void advance(float dt);

 private:
  struct StartedSound {
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
  };

  void start();
  void bindTracks();
  void evaluate(double time);
  // Runs the cues after `from` up to `to`; false when a cue stopped, paused, moved or replaced the timeline.
  bool runCues(const TimelineAsset& asset, double from, double to, bool includeFrom);
  void runCue(const TimelineAsset& asset, const TimelineCue& cue);
  void startState(const TimelineTrack& track, const AnimationCue& cue, SceneObject& target);
  void startSound(const TimelineTrack& track, const AudioCue& cue, SceneObject& target);
  void sendSignal(const TimelineTrack& track, const SignalCue& cue, SceneObject& target);
  template <class F>
  void eachStartedSound(F&& fn);
  std::string caller() const;

  TimelineState m_state = TimelineState::Stopped;
  double m_time = 0;
  float m_speed = 1;
  bool m_includeStart = false;
  std::uint64_t m_generation = 0;  // bumped by every play, stop, pause and jump
  const TimelineAsset* m_boundAsset = nullptr;
  std::vector<Ref<SceneObject>> m_targets;  // by track
  std::vector<StartedSound> m_sounds;
};

}  // namespace platform
