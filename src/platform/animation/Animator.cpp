/*
 * Runs a controller's state machine on one object. The parameter values and pose targets are
 * indexed like the controller's own lists, so syncController rebuilds them when the public
 * controller field changes. Each frame advance moves the time, applies the pose, fires the events
 * passed and then tries the transitions. Every state is entered through enterState, whether by
 * play, a transition or a new controller; it bumps a generation count by which event firing
 * notices that a handler switched the state.
 */
#include "platform/animation/Animator.h"

#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/OperationCall.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

static const Registration<Animator> animatorType("Animator", [](auto& t) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.operation("Play", &Animator::playState);
  t.operation("SetTrigger", &Animator::setTrigger);
  t.operation("ResetTrigger", &Animator::resetTrigger);
});

namespace {

constexpr std::uint32_t kFnvOffset = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;
// A frame that steps over more loops than this (a tiny state, a huge step) fires the events of the last ones only.
constexpr long kMostLoopsPerFrame = 64;

const char* typeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

// The bytes are taken as unsigned because a signed char above 127 would be sign-extended and
// disturb the upper bits. The multiplication wraps at 32 bits as the hash requires, and the result
// may be negative: an empty name gives -2128831035.
int Animator::stringToHash(std::string_view name) {
  std::uint32_t h = kFnvOffset;
  for (unsigned char c : name) {
    h ^= c;
    h *= kFnvPrime;
  }
  return static_cast<int>(h);
}

std::string Animator::caller() const { return "Animator on " + object().path(); }

void Animator::onCreate() { syncController(); }

void Animator::onEnable() { engine().system<AnimationSystem>().add(*this); }

void Animator::onDisable() {
  // The system is looked up without being required, so disabling also works when there is none.
  if (auto* system = engine().findSystem<AnimationSystem>()) system->remove(*this);
}

void Animator::setController(std::shared_ptr<AnimatorController> newController) {
  controller = std::move(newController);
  // Forgetting the old pointer makes syncController start over even when the same controller is
  // set again.
  m_controller = nullptr;
  syncController();
}

// Cheap when nothing changed, so play and advance call it first to pick up a direct assignment to
// the field. Without a controller the state stays -1 and the values empty, which the other methods
// take as nothing to run.
void Animator::syncController() {
  if (m_controller == controller.get()) return;
  m_controller = controller.get();
  m_values.clear();
  m_state = -1;
  m_poseTargets.clear();
  m_poseTargetsFound.clear();
  if (!m_controller) return;
  for (const AnimatorParameter& p : m_controller->parameters()) m_values.push_back(p.defaultValue);
  m_poseTargets.resize(m_controller->states().size());
  m_poseTargetsFound.assign(m_controller->states().size(), false);
  // Must come last: entering a state applies its pose, which indexes the two target lists sized
  // above.
  enterState(m_controller->defaultState(), 0);
}

const AnimatorState* Animator::currentState() const {
  if (!m_controller || m_state < 0) return nullptr;
  return &m_controller->states()[static_cast<std::size_t>(m_state)];
}

// Returns an index valid for both the controller's parameters and m_values, or -1. A wrong type is
// logged even when logMissing is false.
int Animator::parameterIndex(std::string_view name, AnimatorParameterType type, bool logMissing) const {
  const int index = m_controller ? m_controller->findParameter(name) : -1;
  if (index < 0) {
    if (logMissing) engine().log().error(caller() + ": no parameter \"" + std::string(name) + "\"");
    return -1;
  }
  const AnimatorParameterType actual = m_controller->parameters()[static_cast<std::size_t>(index)].type;
  if (actual != type) {
    engine().log().error(caller() + ": parameter \"" + std::string(name) + "\" is a " + typeName(actual) + ", not a " +
                         typeName(type));
    return -1;
  }
  return index;
}

void Animator::setBool(std::string_view name, bool value) {
  if (int i = parameterIndex(name, AnimatorParameterType::Bool); i >= 0) m_values[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
  int i = parameterIndex(name, AnimatorParameterType::Bool);
  return i >= 0 && m_values[static_cast<std::size_t>(i)] != 0;
}

void Animator::setInteger(std::string_view name, int value) {
  if (int i = parameterIndex(name, AnimatorParameterType::Int); i >= 0) m_values[static_cast<std::size_t>(i)] = value;
}

int Animator::getInteger(std::string_view name) const {
  int i = parameterIndex(name, AnimatorParameterType::Int);
  return i >= 0 ? static_cast<int>(m_values[static_cast<std::size_t>(i)]) : 0;
}

void Animator::setFloat(std::string_view name, float value) {
  // A stored NaN would fail every Greater, Less and Equals condition and satisfy every NotEquals
  // one.
  if (!std::isfinite(value)) {
    engine().log().error(caller() + ": parameter \"" + std::string(name) + "\" cannot be set to a value that is not a number");
    return;
  }
  if (int i = parameterIndex(name, AnimatorParameterType::Float); i >= 0) m_values[static_cast<std::size_t>(i)] = value;
}

float Animator::getFloat(std::string_view name) const {
  int i = parameterIndex(name, AnimatorParameterType::Float);
  return i >= 0 ? static_cast<float>(m_values[static_cast<std::size_t>(i)]) : 0.0f;
}

// The trigger stays set over frames until a transition that tests it is taken or resetTrigger
// clears it.
void Animator::setTrigger(std::string_view name) {
  if (int i = parameterIndex(name, AnimatorParameterType::Trigger); i >= 0) m_values[static_cast<std::size_t>(i)] = 1;
}

void Animator::resetTrigger(std::string_view name) {
  if (int i = parameterIndex(name, AnimatorParameterType::Trigger); i >= 0) m_values[static_cast<std::size_t>(i)] = 0;
}

bool Animator::hasParameter(std::string_view name) const { return m_controller && m_controller->findParameter(name) >= 0; }

void Animator::play(std::string_view state, float normalizedTime) {
  syncController();
  const int index = m_controller ? m_controller->findState(state) : -1;
  if (index < 0) {
    engine().log().error(caller() + ": no state \"" + std::string(state) + "\" to play");
    return;
  }
  // Only the default time leaves a running state alone; an explicit 0 restarts it.
  if (normalizedTime == kKeepTime && index == m_state) return;
  enterState(index, normalizedTime == kKeepTime ? 0.0f : normalizedTime);
}

void Animator::play(int stateHash, float normalizedTime) {
  syncController();
  const int index = m_controller ? m_controller->findStateByHash(stateHash) : -1;
  if (index < 0) {
    engine().log().error(caller() + ": no state with hash " + std::to_string(stateHash) + " to play");
    return;
  }
  play(m_controller->states()[static_cast<std::size_t>(index)].name, normalizedTime);
}

AnimatorStateInfo Animator::currentStateInfo() const {
  const AnimatorState* s = currentState();
  if (!s) return {};
  // The time is not wrapped, so 5 seconds into a looping state of 2 seconds gives 2.5.
  return {s->name, s->hash, static_cast<float>(m_time / s->length), s->length, s->loop};
}

bool Animator::isInState(std::string_view state) const {
  const AnimatorState* s = currentState();
  return s && s->name == state;
}

void Animator::enterState(int state, float normalizedTime) {
  m_state = state;
  const AnimatorState& s = *currentState();
  // A start of 0.5 in a state of 4 seconds gives 2 seconds; negative and non-finite starts become
  // 0.
  m_time = std::max(0.0f, finiteOr(normalizedTime, 0)) * static_cast<double>(s.length);
  m_freshState = true;
  ++m_generation;
  // Posing at once shows the new state in this frame, although advance has already applied the old
  // one's pose. Its events wait for the next advance.
  applyPose();
}

void Animator::applyPose() {
  const AnimatorState* s = currentState();
  if (!s || s->pose.empty()) return;
  const auto index = static_cast<std::size_t>(m_state);
  // Targets are searched for once per state and kept until the controller changes, so a child
  // added later is not looked up.
  if (!m_poseTargetsFound[index]) {
    m_poseTargets[index] = findTrackTargets(object(), s->pose, caller() + " (state \"" + s->name + "\")");
    m_poseTargetsFound[index] = true;
  }
  // At 5 seconds a looping state of 2 seconds is posed at 1 second; one that does not loop holds
  // its end at 2.
  const double local = s->loop ? std::fmod(m_time, static_cast<double>(s->length)) : std::min(m_time, static_cast<double>(s->length));
  applyTracks(s->pose, m_poseTargets[index], static_cast<float>(local));
}

void Animator::advance(float dt) {
  syncController();
  const AnimatorState* s = currentState();
  if (!s) return;
  const double from = m_time;
  const double rate = finiteOr(speed, 0) * s->speed;
  // With a negative speed the time runs back and stops at 0.
  m_time = std::max(0.0, m_time + dt * rate);
  applyPose();
  // When a handler switched the state or stopped the animator, this frame's transitions are
  // skipped, so the state it chose is not left at once.
  if (!fireEvents(from, m_time)) return;
  runTransitions();
}

// Fires events later than `from` and up to `to`, so one lying on a frame boundary fires once. The
// first call after entry includes `from` itself, even if no time passed. Running backwards fires
// nothing.
bool Animator::fireEvents(double from, double to) {
  const AnimatorState* s = currentState();
  const bool includeFrom = m_freshState;
  m_freshState = false;
  if (s->events.empty() || to < from || (to == from && !includeFrom)) return true;
  const double length = s->length;
  long firstLoop = s->loop ? static_cast<long>(std::floor(from / length)) : 0;
  const long lastLoop = s->loop ? static_cast<long>(std::floor(to / length)) : 0;
  // A step from loop 0 to loop 1000 starts at loop 936.
  firstLoop = std::max(firstLoop, lastLoop - kMostLoopsPerFrame);
  const std::uint64_t generation = m_generation;
  for (long loop = firstLoop; loop <= lastLoop; ++loop) {
    for (const AnimationEvent& event : s->events) {
      // For a state of 2 seconds with an event at 0.5, a step from 1.9 to 4.6 covers loops 0 to 2
      // and the times 0.5, 2.5 and 4.5; the last two fire.
      const double at = static_cast<double>(loop) * length + event.time;
      const bool passed = (includeFrom ? at >= from : at > from) && at <= to;
      if (!passed) continue;
      fireEvent(event, *s);
      // The generation also reveals a restart of the same state, which the state index would not.
      // Leaving here avoids using s after a handler may have replaced the controller.
      if (generation != m_generation || !isActiveAndEnabled()) return false;
    }
  }
  return true;
}

void Animator::fireEvent(const AnimationEvent& event, const AnimatorState& state) {
  const std::string who = caller() + " (event of state \"" + state.name + "\")";
  // A result of 0 means that no component took the call.
  if (callOperationOnObject(object(), event.operation, event.argument, who) == 0)
    engine().log().error(who + ": no component of " + object().path() + " has an operation \"" + event.operation + "\"");
}

bool Animator::exitReached(const AnimatorTransition& transition) const {
  if (!transition.exitTime) return true;
  const AnimatorState& s = *currentState();
  // Compared with unwrapped time: an exit time of 0.75 in a state of 2 seconds is reached at 1.5
  // seconds and stays reached in later loops.
  return m_time / s.length >= *transition.exitTime;
}

bool Animator::conditionHolds(const AnimatorCondition& condition) const {
  const double value = m_values[static_cast<std::size_t>(condition.parameter)];
  switch (condition.mode) {
    case ConditionMode::True: return value != 0;
    case ConditionMode::False: return value == 0;
    case ConditionMode::Greater: return value > condition.threshold;
    case ConditionMode::Less: return value < condition.threshold;
    case ConditionMode::Equals: return value == condition.threshold;
    case ConditionMode::NotEquals: return value != condition.threshold;
  }
  return false;
}

// An empty list holds, so such a transition depends on its exit time alone.
bool Animator::conditionsHold(const AnimatorTransition& transition) const {
  for (const AnimatorCondition& c : transition.conditions)
    if (!conditionHolds(c)) return false;
  return true;
}

void Animator::runTransitions() {
  // The controller's order is the priority: the first transition that fits wins.
  for (const AnimatorTransition& t : m_controller->transitions()) {
    // A transition naming the current state as its source may lead back into it and restart it;
    // one from any state may not.
    const bool fromHere = t.from == m_state || (t.from == AnimatorTransition::kAnyState && t.to != m_state);
    if (!fromHere || !exitReached(t) || !conditionsHold(t)) continue;
    // Only the triggers of the transition taken are cleared; others stay set for later frames.
    for (const AnimatorCondition& c : t.conditions)
      if (m_controller->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
        m_values[static_cast<std::size_t>(c.parameter)] = 0;
    enterState(t.to, 0);
    // m_state has changed, so going on would test the remaining transitions against the new state.
    return;
  }
}

}  // namespace platform
