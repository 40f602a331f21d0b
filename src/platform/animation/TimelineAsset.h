// A timeline asset: an authored sequence of a given duration (the maniac's walk through the
// house, his search, a kill) whose tracks act on level objects that the TimelinePlayer binds
// to the track names. A JSON file under data/resources:
// {"kind": "Timeline", "duration": 12,
//  "tracks": [
//   {"name": "Maniac", "type": "transform", "space": "world", "interpolation": "smooth",
//    "keys": [{"time": 0, "position": [0, 0, 0], "rotation": [0, 90, 0]}, {"time": 4, "position": [3, 0, 0]}]},
//   {"name": "Walker", "type": "transform", "speed": 1.5, "waypoints": [{"position": [0, 0, 0]}, {"position": [0, 0, 4], "wait": 2}]},
//   {"name": "Lamp", "type": "activation", "spans": [{"start": 1, "end": 3}]},
//   {"name": "ManiacBody", "type": "animation", "states": [{"time": 0, "state": "Walk"}, {"time": 4, "state": "Idle"}]},
//   {"name": "ManiacVoice", "type": "audio", "sounds": [{"time": 2, "clip": "Sounds/Knock", "volume": 0.8}]},
//   {"name": "ManiacCalls", "type": "signal", "component": "ManiacLogic",
//    "signals": [{"time": 5, "call": "CheckClosedDoor"}, {"time": 6, "call": "SetRage", "arg": true}]}]}
// A transform track gives "keys", or "waypoints" to walk through (WaypointPath.h), turned into
// keys when loaded. Without "duration" the timeline lasts until its last key, span or cue. A
// transform track poses its object's world pose ("space": "local" for the local one); an
// activation track keeps its object active exactly within its spans (ends included).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/PoseTrack.h"
#include "platform/core/HookArg.h"

namespace platform {

class AssetNode;
class AssetReader;
class AudioClip;
struct TypeInfo;
struct OperationInfo;

enum class TimelineTrackType { Transform, Activation, Animation, Audio, Signal };

struct ActivationSpan {
  float start = 0;
  float end = 0;
};

struct AnimationCue {
  float time = 0;
  std::string state;
  float normalizedTime = 0;  // where the state starts
};

struct AudioCue {
  float time = 0;
  std::shared_ptr<AudioClip> clip;
  std::optional<float> volume;  // the source keeps its own volume without one
};

struct SignalCue {
  float time = 0;
  const OperationInfo* operation = nullptr;
  HookArg argument;
};

struct TimelineTrack {
  std::string name;
  TimelineTrackType type = TimelineTrackType::Transform;
  PoseTrack path;  // transform
  bool worldSpace = true;
  std::vector<ActivationSpan> spans;      // activation
  std::vector<AnimationCue> states;       // animation
  std::vector<AudioCue> sounds;           // audio
  const TypeInfo* component = nullptr;    // signal: the bound object's component that is called
  std::vector<SignalCue> signals;

  bool activeAt(float time) const;
};

// A moment at which something happens once: a state or a sound starts, a signal is sent.
struct TimelineCue {
  float time = 0;
  std::size_t track = 0;
  std::size_t index = 0;  // into the track's states, sounds or signals
};

class TimelineAsset {
 public:
  static constexpr const char* kKind = "Timeline";

  float duration() const { return m_duration; }
  const std::vector<TimelineTrack>& tracks() const { return m_tracks; }
  // Every cue of every track by time; cues of the same time in track order.
  const std::vector<TimelineCue>& cues() const { return m_cues; }
  int findTrack(std::string_view name) const;

  const std::string& assetPath() const { return m_assetPath; }
  static std::shared_ptr<TimelineAsset> read(const AssetNode& asset, AssetReader& reader, const std::string& assetPath);

 private:
  void readTrack(const AssetNode& t, AssetReader& reader, const std::string& place);
  bool readSpans(const AssetNode& t, AssetReader& reader, const std::string& place, TimelineTrack& track);
  bool readStates(const AssetNode& t, AssetReader& reader, const std::string& place, TimelineTrack& track);
  bool readSounds(const AssetNode& t, AssetReader& reader, const std::string& place, TimelineTrack& track);
  bool readSignals(const AssetNode& t, AssetReader& reader, const std::string& place, TimelineTrack& track);
  float lastMoment() const;
  void gatherCues();

  float m_duration = 0;
  std::vector<TimelineTrack> m_tracks;
  std::vector<TimelineCue> m_cues;
  std::string m_assetPath;
};

}  // namespace platform
