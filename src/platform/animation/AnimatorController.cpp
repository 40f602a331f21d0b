/*
 * Turns a controller asset into an AnimatorController, or into null when the reader holds an error
 * at the end. The read goes in a fixed order: parameters, states, default state, transitions.
 * Names in the file become indexes into m_parameters and m_states on the way, so each list must be
 * complete before a later step looks a name up in it. Most mistakes are passed to the reader and
 * reading goes on, so one load can report several. The find methods serve both these checks and
 * outside callers.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/AssetReader.h"
#include "platform/data/Resources.h"

namespace platform {

// The empty callback registers the type without fields or operations; its content comes in through
// read.
static const Registration<AnimatorController> controllerType("AnimatorController", [](auto&) {});
// Ties the kind string to read, the function that builds the object from a parsed asset.
static const AssetType<AnimatorController> controllerAsset(
    jsonAssetFormat<AnimatorController>("AnimatorController", AnimatorController::kKind, AnimatorController::read));

namespace {

// The word in a transition's "from" that means every state instead of one named state.
constexpr const char* kAnyStateName = "any";

struct NamedMode {
  const char* name;
  ConditionMode mode;
};
constexpr NamedMode kModes[] = {{"true", ConditionMode::True},       {"false", ConditionMode::False},
                                {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                                {"equals", ConditionMode::Equals},   {"notEquals", ConditionMode::NotEquals}};

// Says whether a condition mode makes sense for a parameter type. Floats can be compared by
// greater and less but not tested for equality, and a trigger can only be tested for being set.
// The final return covers a type value outside the enum.
bool modeAllowed(AnimatorParameterType type, ConditionMode mode) {
  switch (type) {
    case AnimatorParameterType::Bool: return mode == ConditionMode::True || mode == ConditionMode::False;
    case AnimatorParameterType::Trigger: return mode == ConditionMode::True;
    case AnimatorParameterType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case AnimatorParameterType::Int:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less || mode == ConditionMode::Equals ||
             mode == ConditionMode::NotEquals;
  }
  return false;
}

// True and False test the parameter alone; the other modes compare it with the condition's
// threshold.
bool needsValue(ConditionMode mode) { return mode != ConditionMode::True && mode != ConditionMode::False; }

}  // namespace

// Linear search that gives the index of the first match, or -1. While parameters are being read it
// sees just those already stored, which is how a repeated name is noticed.
int AnimatorController::findParameter(std::string_view name) const {
  for (std::size_t i = 0; i < m_parameters.size(); ++i)
    if (m_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::findState(std::string_view name) const {
  for (std::size_t i = 0; i < m_states.size(); ++i)
    if (m_states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Gives the first state with this hash, or -1. Loading reports two states that share a hash, since
// the second could never be reached through this lookup.
int AnimatorController::findStateByHash(int hash) const {
  for (std::size_t i = 0; i < m_states.size(); ++i)
    if (m_states[i].hash == hash) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::read(const AssetNode& asset, AssetReader& reader,
                                                             const std::string& assetPath) {
  // An asset of another kind is given up at once, so its members are not checked against the
  // controller's format.
  if (!reader.expectKind(asset, kKind)) return nullptr;
  reader.rejectUnknownKeys(asset, "", {"kind", "defaultState", "parameters", "states", "transitions"});
  auto controller = std::make_shared<AnimatorController>();
  controller->m_assetPath = assetPath;
  controller->readParameters(asset, reader);
  controller->readStates(asset, reader);
  // This has to follow readStates, because the name is looked up among the stored states. Without
  // the key m_defaultState stays 0, the first state.
  if (asset.contains("defaultState")) {
    int state = controller->readStateName(asset, reader, "", "defaultState");
    // An unknown name yields -1, which is raised to 0 so that the member never holds a negative
    // index.
    controller->m_defaultState = std::max(state, 0);
  }
  // Transitions come last: their ends refer to states and their conditions to parameters, both by
  // index.
  controller->readTransitions(asset, reader);
  // One error anywhere drops the whole controller, so a caller never receives a partly read one.
  return reader.ok() ? controller : nullptr;
}

void AnimatorController::readParameters(const AssetNode& asset, AssetReader& reader) {
  std::optional<AssetNode> list = reader.readArray(asset, "", "parameters");
  if (!list) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const AssetNode& p = (*list)[i];
    const std::string at = AssetReader::element("parameters", i);
    if (!reader.expectObject(p, at)) continue;
    reader.rejectUnknownKeys(p, at, {"name", "type", "default"});
    AnimatorParameter parameter;
    std::string type;
    // Without both name and type the entry cannot be stored, so it is skipped; a missing name also
    // means the type is not looked at.
    if (!reader.readString(p, at, "name", parameter.name, true) || !reader.readString(p, at, "type", type, true)) continue;
    // The repeated parameter is reported but still appended; findParameter keeps returning the
    // first of the two.
    if (findParameter(parameter.name) >= 0) reader.fail(AssetReader::member(at, "name"), "a second parameter \"" + parameter.name + "\"");
    if (type == "bool" || type == "trigger") {
      parameter.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
      bool value = false;
      reader.readBool(p, at, "default", value);
      // Every type shares one float default, so true is stored as 1 and false as 0.
      parameter.defaultValue = value ? 1.0f : 0.0f;
    } else if (type == "int") {
      parameter.type = AnimatorParameterType::Int;
      int value = 0;
      reader.readInt(p, at, "default", value);
      // A float holds every whole number up to 16777216 exactly, so an int default in that range
      // survives the conversion unchanged.
      parameter.defaultValue = static_cast<float>(value);
    } else if (type == "float") {
      parameter.type = AnimatorParameterType::Float;
      reader.readFloat(p, at, "default", parameter.defaultValue);
    } else {
      reader.fail(AssetReader::member(at, "type"), "expected \"bool\", \"int\", \"float\" or \"trigger\", got \"" + type + "\"");
      continue;
    }
    m_parameters.push_back(std::move(parameter));
  }
}

void AnimatorController::readStates(const AssetNode& asset, AssetReader& reader) {
  std::optional<AssetNode> list = reader.readArray(asset, "", "states", true);
  if (!list) return;
  // m_defaultState is 0 unless the file names another state, so index 0 has to exist.
  if (list->empty()) reader.fail("states", "a controller needs at least one state");
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = AssetReader::element("states", i);
    auto state = readState((*list)[i], reader, at);
    if (!state) continue;
    // The name is compared before the hash because equal names also have equal hashes; in this
    // order a repeated name gets the message that fits it, and the hash message is left for two
    // different names that collide.
    if (findState(state->name) >= 0) reader.fail(AssetReader::member(at, "name"), "a second state \"" + state->name + "\"");
    else if (findStateByHash(state->hash) >= 0)
      reader.fail(AssetReader::member(at, "name"), "\"" + state->name + "\" has the same hash as another state");
    m_states.push_back(std::move(*state));
  }
}

// Builds one state without storing it. Nullopt is returned for a non-object or a state without a
// name; other mistakes are reported and the state is still returned, so that its name is known
// when transitions refer to it.
std::optional<AnimatorState> AnimatorController::readState(const AssetNode& s, AssetReader& reader,
                                                           const std::string& place) const {
  if (!reader.expectObject(s, place)) return std::nullopt;
  reader.rejectUnknownKeys(s, place, {"name", "length", "loop", "speed", "pose", "clip", "events"});
  AnimatorState state;
  if (!reader.readString(s, place, "name", state.name, true)) return std::nullopt;
  state.hash = Animator::stringToHash(state.name);
  // The clip is applied before "length" and "loop" are read, so values written beside it win. With
  // a clip of 2 seconds and "length": 3 the state lasts 3 seconds; without "length" it lasts 2.
  std::shared_ptr<AnimationClip> clip = readClip(s, reader, place);
  if (clip) {
    state.length = clip->length();
    state.loop = clip->loop();
    state.pose = clip->tracks();
  }
  // A length is demanded only when the state names no clip. If a named clip fails to load, that
  // failure is the error to report, not a missing length as well.
  const bool needsLength = !clip && !s.contains("clip");
  if (reader.readFloat(s, place, "length", state.length, needsLength) && state.length <= 0)
    reader.fail(AssetReader::member(place, "length"), "a state must be longer than 0 seconds");
  reader.readBool(s, place, "loop", state.loop);
  reader.readFloat(s, place, "speed", state.speed);
  // Giving both is an error and the written pose is then not read, so its tracks are never added
  // to those of the clip.
  if (s.contains("clip") && s.contains("pose"))
    reader.fail(AssetReader::member(place, "pose"), "a state takes its pose from \"clip\" or \"pose\", not both");
  else if (std::optional<AssetNode> pose = reader.readArray(s, place, "pose"))
    for (std::size_t i = 0; i < pose->size(); ++i)
      if (auto track = PoseTrack::read((*pose)[i], reader, AssetReader::element(AssetReader::member(place, "pose"), i), true))
        state.pose.push_back(std::move(*track));
  // Events are read after the length is settled, since each time is checked against it. In a state
  // of 2 seconds an event at 2 is accepted and one at 2.5 is reported.
  if (std::optional<AssetNode> events = reader.readArray(s, place, "events")) {
    for (std::size_t i = 0; i < events->size(); ++i) {
      const AssetNode& e = (*events)[i];
      const std::string at = AssetReader::element(AssetReader::member(place, "events"), i);
      if (!reader.expectObject(e, at)) continue;
      reader.rejectUnknownKeys(e, at, {"time", "call", "arg"});
      AnimationEvent event;
      if (!reader.readTime(e, at, "time", event.time, true) || !reader.readString(e, at, "call", event.operation, true)) continue;
      if (event.time > state.length) reader.fail(AssetReader::member(at, "time"), "an event lies beyond the state's length");
      reader.readArgument(e, at, "arg", event.argument);
      state.events.push_back(std::move(event));
    }
    // Puts the events in the time order that AnimatorState promises. The sort is stable, so events
    // with the same time keep the order in which they were written.
    std::stable_sort(state.events.begin(), state.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  }
  return state;
}

// Loads the clip a state names, or returns null when the state has no readable "clip".
std::shared_ptr<AnimationClip> AnimatorController::readClip(const AssetNode& s, AssetReader& reader, const std::string& place) {
  std::string path;
  if (!reader.readString(s, place, "clip", path)) return nullptr;
  // Load errors go into a list of their own first, then are reported again at this state's "clip"
  // member, so the message leads to the reference in the controller.
  std::vector<LoadError> clipErrors;
  // The cast is not checked at run time; it relies on asking for typeid(AnimationClip) in the same
  // call.
  auto clip = std::static_pointer_cast<AnimationClip>(engine().resources().load(typeid(AnimationClip), path, clipErrors));
  for (const LoadError& e : clipErrors) reader.fail(AssetReader::member(place, "clip"), e.text());
  return clip;
}

// Resolves a required member holding a state name to its index. It returns -1 after reporting a
// missing or unknown name. That is also the value of kAnyState, so the word "any" has to be
// handled before this is called.
int AnimatorController::readStateName(const AssetNode& object, AssetReader& reader, const std::string& place,
                                      const char* key) const {
  std::string name;
  if (!reader.readString(object, place, key, name, true)) return -1;
  int state = findState(name);
  if (state < 0) reader.fail(AssetReader::member(place, key), "no state \"" + name + "\"");
  return state;
}

void AnimatorController::readTransitions(const AssetNode& asset, AssetReader& reader) {
  std::optional<AssetNode> list = reader.readArray(asset, "", "transitions");
  if (!list) return;
  // Two lists keep the groups apart while reading, so each retains the order of the file.
  std::vector<AnimatorTransition> fromAny, fromState;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const AssetNode& t = (*list)[i];
    const std::string at = AssetReader::element("transitions", i);
    if (!reader.expectObject(t, at)) continue;
    reader.rejectUnknownKeys(t, at, {"from", "to", "conditions", "exitTime"});
    AnimatorTransition transition;
    std::string from;
    // The entry is dropped here because a fresh transition already starts from kAnyState and would
    // otherwise pass for one from any state.
    if (!reader.readString(t, at, "from", from, true)) continue;
    // The word "any" is taken before states are searched, so it means any state even if a state
    // has that name.
    if (from != kAnyStateName) transition.from = readStateName(t, reader, at, "from");
    transition.to = readStateName(t, reader, at, "to");
    float exitTime = 0;
    if (reader.readFloat(t, at, "exitTime", exitTime)) {
      if (exitTime < 0) reader.fail(AssetReader::member(at, "exitTime"), "an exit time cannot be negative");
      // Set only when the key was read, so an absent exit time stays distinct from an exit time of
      // 0.
      transition.exitTime = exitTime;
    }
    if (std::optional<AssetNode> conditions = reader.readArray(t, at, "conditions"))
      for (std::size_t c = 0; c < conditions->size(); ++c)
        if (auto condition = readCondition((*conditions)[c], reader, AssetReader::element(AssetReader::member(at, "conditions"), c)))
          transition.conditions.push_back(*condition);
    // With neither, nothing would hold the transition back. The test is for presence, so an exit
    // time of 0 counts as given.
    if (transition.conditions.empty() && !transition.exitTime)
      reader.fail(at, "a transition needs conditions, an exit time or both");
    // An exit time alone is not enough here, as the transition would apply to every state.
    if (transition.from == AnimatorTransition::kAnyState && transition.conditions.empty())
      reader.fail(at, "a transition from any state needs conditions");
    (transition.from == AnimatorTransition::kAnyState ? fromAny : fromState).push_back(std::move(transition));
  }
  // Joins the groups with the any-state ones in front. Idle to Chase, any to Hit, Hit to Idle
  // becomes any to Hit, Idle to Chase, Hit to Idle.
  m_transitions = std::move(fromAny);
  m_transitions.insert(m_transitions.end(), fromState.begin(), fromState.end());
}

std::optional<AnimatorCondition> AnimatorController::readCondition(const AssetNode& c, AssetReader& reader,
                                                                   const std::string& place) const {
  if (!reader.expectObject(c, place)) return std::nullopt;
  reader.rejectUnknownKeys(c, place, {"parameter", "mode", "value"});
  std::string name;
  if (!reader.readString(c, place, "parameter", name, true)) return std::nullopt;
  AnimatorCondition condition;
  condition.parameter = findParameter(name);
  // The parameter's type decides which modes are allowed, so nothing more can be checked without
  // it.
  if (condition.parameter < 0) {
    reader.fail(AssetReader::member(place, "parameter"), "no parameter \"" + name + "\"");
    return std::nullopt;
  }
  const AnimatorParameterType type = m_parameters[static_cast<std::size_t>(condition.parameter)].type;
  // The default suits bools and triggers. For a float or int it fails the check below, and the
  // message then asks for a mode.
  std::string mode = "true";
  bool modeGiven = reader.readString(c, place, "mode", mode);
  auto named = std::find_if(std::begin(kModes), std::end(kModes), [&](const NamedMode& m) { return mode == m.name; });
  if (named == std::end(kModes) || !modeAllowed(type, named->mode)) {
    reader.fail(AssetReader::member(place, "mode"), "mode \"" + mode + "\" does not suit the parameter \"" + name + "\"" +
                                                        (modeGiven ? "" : " (give a mode)"));
    return std::nullopt;
  }
  condition.mode = named->mode;
  if (needsValue(condition.mode)) {
    if (!reader.readFloat(c, place, "value", condition.threshold, true)) return std::nullopt;
    // Thresholds are floats for all types, so whole numbers are enforced here: 3 equals its floor
    // and passes, 2.5 has floor 2 and is reported.
    if (type == AnimatorParameterType::Int && condition.threshold != std::floor(condition.threshold))
      reader.fail(AssetReader::member(place, "value"), "an int parameter compares with a whole number");
  } else if (c.contains("value")) {
    reader.fail(AssetReader::member(place, "value"), "mode \"" + mode + "\" takes no value");
  }
  return condition;
}

}  // namespace platform
