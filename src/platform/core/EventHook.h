// Event hooks: lists of calls set up in level data (target object, component type, public
// operation, at most one argument), plus listeners added by code. A call marked dynamic takes
// the value the hook is raised with (a slider's value, a toggle's state).
#pragma once

#include <functional>
#include <vector>

#include "platform/core/HookArg.h"
#include "platform/core/Object.h"

namespace platform {

struct TypeInfo;
struct OperationInfo;
class SceneObject;

struct HookCall {
  Ref<SceneObject> target;
  const TypeInfo* componentType = nullptr;
  const OperationInfo* operation = nullptr;
  HookArg argument;
  bool dynamic = false;
};

class EventHook {
 public:
  std::vector<HookCall> calls;

  void addListener(std::function<void(const HookArg&)> listener) { m_listeners.push_back(std::move(listener)); }
  void removeAllListeners() { m_listeners.clear(); }
  bool empty() const { return calls.empty() && m_listeners.empty(); }

  // Runs every call in order; calls on destroyed targets are skipped.
  void invoke(const HookArg& value = {}) const;

 private:
  std::vector<std::function<void(const HookArg&)>> m_listeners;
};

}  // namespace platform
