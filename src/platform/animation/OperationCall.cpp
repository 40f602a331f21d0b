#include "platform/animation/OperationCall.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

bool argumentSuits(ArgKind parameter, const HookArg& argument) {
  switch (parameter) {
    case ArgKind::None: return std::holds_alternative<std::monostate>(argument);
    case ArgKind::Bool: return std::holds_alternative<bool>(argument);
    case ArgKind::Int: return std::holds_alternative<int>(argument);
    case ArgKind::Float: return std::holds_alternative<float>(argument) || std::holds_alternative<int>(argument);
    case ArgKind::String: return std::holds_alternative<std::string>(argument);
    case ArgKind::Object:
    case ArgKind::Component: return false;
  }
  return false;
}

static HookArg adapted(ArgKind parameter, const HookArg& argument) {
  if (parameter == ArgKind::Float && std::holds_alternative<int>(argument))
    return static_cast<float>(std::get<int>(argument));
  return argument;
}

void callOperation(Component& target, const TypeInfo& type, const OperationInfo& op, const HookArg& argument,
                   const std::string& caller) {
  if (!argumentSuits(op.arg, argument)) {
    engine().log().error(caller + ": " + type.name + "." + op.name + " takes " + argKindName(op.arg) +
                         "; the call on " + target.object().path() + " is skipped");
    return;
  }
  void* self = type.self(target);
  if (!self) return;
  const HookArg arg = adapted(op.arg, argument);
  guarded(target, op.name.c_str(), [&] { op.invoke(self, arg); });
}

int callOperationOnObject(SceneObject& object, const std::string& operation, const HookArg& argument,
                          const std::string& caller) {
  int receivers = 0;
  // Index loop: an operation may add components to the object.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    const TypeInfo* type = c.typeInfo();
    const OperationInfo* op = type ? type->operation(operation) : nullptr;
    if (!op || c.destroyPending()) continue;
    ++receivers;
    callOperation(c, *type, *op, argument, caller);
  }
  return receivers;
}

}  // namespace platform
