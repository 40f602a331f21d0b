// Animation controller component: runs an AnimatorController asset on its object (the
// maniac's idle, chase and kill states, a camera's beating shake), holding the parameter
// values, the current state and its time, and firing the state's animation events.
//
// Each frame (the animation stage, game time): the current state's time advances by
// frame time x `speed` x the state's speed; its pose is applied; the events it passed fire in
// time order; then the first transition whose exit time is reached and whose conditions
// hold switches state (one transition a frame; the new state starts at time 0 and the
// triggers the transition tested are used up). Transitions from any state never lead back
// into the current one. A disabled animator keeps its state and does not advance.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

namespace platform {

struct AnimatorStateInfo {
  std::string name;  // "" without a controller
  int shortNameHash = 0;
  float normalizedTime = 0;  // grows past 1 as a looping state repeats or a state holds its end
  float length = 0;
  bool loop = false;
  bool isName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
 public:
  // Play's default: a state that is already current goes on; another one starts at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  std::shared_ptr<AnimatorController> controller;  // level data: resource path of the controller
  float speed = 1;

  // FNV-1a (32 bits) of the UTF-8 bytes: the same name gives the same hash in every run.
  static int stringToHash(std::string_view name);

  // Starts over with the controller's defaults and its default state.
  void setController(std::shared_ptr<AnimatorController> newController);

  // Parameters. A name the controller lacks, or one of another type, is logged and ignored;
  // reading one gives false or 0.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool hasParameter(std::string_view name) const;

  // Plays a state of layer 0 from `normalizedTime` (see kKeepTime). An unknown state is logged.
  void play(std::string_view state, float normalizedTime = kKeepTime);
  void play(int stateHash, float normalizedTime = kKeepTime);
  // Play with one argument, for level hooks.
  void playState(std::string_view state) { play(state); }

  AnimatorStateInfo currentStateInfo() const;
  bool isInState(std::string_view state) const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  // Called by the animation system once a frame.
  void advance(float dt);

 private:
  const AnimatorState* currentState() const;
  int parameterIndex(std::string_view name, AnimatorParameterType type, bool logMissing = true) const;
  void syncController();
  void enterState(int state, float normalizedTime);
  void applyPose();
  // Fires the events between two state times; false when a call changed the state or stopped the animator.
  bool fireEvents(double from, double to);
  void fireEvent(const AnimationEvent& event, const AnimatorState& state);
  bool exitReached(const AnimatorTransition& transition) const;
  bool conditionsHold(const AnimatorTransition& transition) const;
  bool conditionHolds(const AnimatorCondition& condition) const;
  void runTransitions();
  std::string caller() const;

  const AnimatorController* m_controller = nullptr;  // the one the values and state belong to
  std::vector<double> m_values;                        // by parameter; bools and triggers 0 or 1
  int m_state = -1;
  double m_time = 0;           // seconds into the current state
  bool m_freshState = false;   // events at the entry time are still due
  std::uint64_t m_generation = 0;  // bumped on every state entry
  std::vector<std::vector<Ref<SceneObject>>> m_poseTargets;  // by state, found on first use
  std::vector<bool> m_poseTargetsFound;
};

}  // namespace platform
