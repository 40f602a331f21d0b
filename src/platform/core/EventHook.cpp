/*
 * Runs a hook's level-data calls first and its code listeners second. Each call looks up a
 * component on its target at the moment it runs, and one that cannot be resolved is passed over.
 */
#include "platform/core/EventHook.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

static Component* findTargetComponent(SceneObject& target, const TypeInfo& type) {
  // The first match in component order wins; one awaiting destruction counts as absent.
  for (auto& c : target.components())
    if (!c->destroyPending() && type.isInstance(*c)) return c.get();
  return nullptr;
}

void EventHook::invoke(const HookArg& value) const {
  // Copied, because a call or listener may change this hook's own lists and invalidate the loops.
  auto snapshot = calls;
  auto listeners = m_listeners;
  for (const HookCall& call : snapshot) {
    SceneObject* target = call.target.get();
    if (!target || !call.componentType || !call.operation) continue;
    Component* component = findTargetComponent(*target, *call.componentType);
    if (!component) {
      engine().log().error("Event hook: " + target->path() + " has no " + call.componentType->name + " for " +
                           call.operation->name);
      continue;
    }
    const HookArg& arg = call.dynamic ? value : call.argument;
    guarded(*component, call.operation->name.c_str(),
            [&] { call.operation->invoke(call.componentType->self(*component), arg); });
  }
  for (auto& listener : listeners) listener(value);
}

}  // namespace platform
