/*
 * Registers the recording component and turns labels and names into hook calls that are resolved
 * through the type registry.
 */
#include "scene/SceneHooksFixture.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/EventHook.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace scene_test {

static const Registration<HookRecorder> hookRecorderType("Test.HookRecorder", [](auto& t) {
  t.operation("Record", &HookRecorder::Record);
});

// The label goes into the JSON text unescaped, so it must not contain quotes or backslashes.
std::string recordHook(const std::string& label) {
  return R"([{"target": "Recorder", "component": "Test.HookRecorder", "call": "Record", "arg": ")" + label + R"("}])";
}

void callByName(const std::string& path, const std::string& type, const std::string& operation, const Value& argument) {
  SceneObject* target = engine().scene().find(path);
  const TypeInfo* info = TypeRegistry::instance().find(type);
  // Each lookup is checked before its result is used; a failed one ends the call before a hook is
  // built.
  ASSERT_NE(target, nullptr) << path;
  ASSERT_NE(info, nullptr) << type;
  const OperationInfo* op = info->operation(operation);
  ASSERT_NE(op, nullptr) << type << "." << operation;
  EventHook hook;
  hook.calls.push_back({target, info, op, argument});
  hook.invoke();
}

}  // namespace scene_test
