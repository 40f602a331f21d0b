// The controller asset an Animator runs: named parameters, named states with their length,
// loop flag, speed, optional pose of the object's children and animation events, and the
// transitions between states. A JSON file under data/resources:
// {"kind": "AnimatorController", "defaultState": "Idle",
//  "parameters": [{"name": "IsChasing", "type": "bool"}, {"name": "Hit", "type": "trigger"},
//                 {"name": "Speed", "type": "float", "default": 0}],
//  "states": [{"name": "Idle", "length": 2, "loop": true, "speed": 1,
//              "pose": [<tracks as in an AnimationClip>],
//              "events": [{"time": 0.5, "call": "PlayLeftStep", "arg": 1}]}],
//  "transitions": [{"from": "Idle", "to": "Chase", "conditions": [{"parameter": "IsChasing", "mode": "true"}]},
//                  {"from": "any", "to": "Hit", "conditions": [{"parameter": "Hit"}]},
//                  {"from": "Hit", "to": "Idle", "exitTime": 1}]}
// A state may take its pose, length and loop flag from an AnimationClip asset instead:
// {"name": "Walk", "clip": "Animations/Maniac/Walk", "speed": 1.2} ("length" and "loop" given
// beside it override the clip's).
// Condition modes: "true"/"false" for bools, "true" for triggers (the default of both),
// "greater"/"less" with a "value" for floats and ints, "equals"/"notEquals" for ints.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/PoseTrack.h"
#include "platform/core/HookArg.h"

namespace platform {

class AnimationClip;
class AssetNode;
class AssetReader;

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1; ints: a whole number
};

// A call made when a state's time passes `time` (seconds into the state), once per loop:
// the named operation of every component of the animated object that has one.
struct AnimationEvent {
  float time = 0;
  std::string operation;
  HookArg argument;
};

struct AnimatorState {
  std::string name;
  int hash = 0;
  float length = 1;  // seconds at speed 1
  bool loop = false;
  float speed = 1;
  std::vector<PoseTrack> pose;
  std::vector<AnimationEvent> events;  // by time
};

enum class ConditionMode { True, False, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::True;
  float threshold = 0;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;  // normalised time before which the transition waits
};

class AnimatorController {
 public:
  static constexpr const char* kKind = "AnimatorController";

  const std::vector<AnimatorParameter>& parameters() const { return m_parameters; }
  const std::vector<AnimatorState>& states() const { return m_states; }
  // Transitions from any state first, then the rest, each group in the order written.
  const std::vector<AnimatorTransition>& transitions() const { return m_transitions; }
  int defaultState() const { return m_defaultState; }

  int findParameter(std::string_view name) const;
  int findState(std::string_view name) const;
  int findStateByHash(int hash) const;

  const std::string& assetPath() const { return m_assetPath; }
  static std::shared_ptr<AnimatorController> read(const AssetNode& asset, AssetReader& reader, const std::string& assetPath);

 private:
  void readParameters(const AssetNode& asset, AssetReader& reader);
  void readStates(const AssetNode& asset, AssetReader& reader);
  void readTransitions(const AssetNode& asset, AssetReader& reader);
  std::optional<AnimatorCondition> readCondition(const AssetNode& c, AssetReader& reader, const std::string& place) const;
  static std::shared_ptr<AnimationClip> readClip(const AssetNode& s, AssetReader& reader, const std::string& place);
  std::optional<AnimatorState> readState(const AssetNode& s, AssetReader& reader, const std::string& place) const;
  int readStateName(const AssetNode& object, AssetReader& reader, const std::string& place, const char* key) const;

  std::vector<AnimatorParameter> m_parameters;
  std::vector<AnimatorState> m_states;
  std::vector<AnimatorTransition> m_transitions;
  int m_defaultState = 0;
  std::string m_assetPath;
};

}  // namespace platform
