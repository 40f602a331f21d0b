// Test support for the scene scripting components: a component that records the labels hooks
// pass to it, a hook list in level-data form that calls it, and hook calls made by name the
// way level data makes them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace scene_test {

class HookRecorder : public platform::Component {
 public:
  static inline std::vector<std::string> calls;

  void Record(std::string label) { calls.push_back(std::move(label)); }
};

// `[{"target": "Recorder", "component": "Test.HookRecorder", "call": "Record", "arg": LABEL}]`
std::string recordHook(const std::string& label);

// Calls `operation` of the first `type` component on the object at `path`, through an event
// hook built as level data builds one (so the operation is found by its registered name).
void callByName(const std::string& path, const std::string& type, const std::string& operation,
                const platform::Value& argument = {});

}  // namespace scene_test
