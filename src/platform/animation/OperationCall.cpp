/*
 * Checks an asset's argument against an operation's parameter and, when it suits, invokes the
 * operation under the exception guard. callOperationOnObject walks an object's components and
 * hands each one that has the operation to callOperation, which checks the argument again for each
 * call.
 */
#include "platform/animation/OperationCall.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

bool argumentSuits(const FieldType* parameter, const HookArg& argument) {
  // An operation without a parameter accepts only a missing argument, so a stray value counts as a
  // mismatch.
  if (!parameter) return argument.isNone();
  // Assets cannot name objects, so no argument of theirs serves an object or component parameter.
  const bool reference = parameter->kind == FieldKind::ObjectRef || parameter->kind == FieldKind::ComponentRef;
  return !reference && parameter->check && parameter->check(argument).ok();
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
  guarded(target, op.name.c_str(), [&] { op.invoke(self, argument); });
}

int callOperationOnObject(SceneObject& object, const std::string& operation, const HookArg& argument,
                          const std::string& caller) {
  int receivers = 0;
  // Index loop: an operation may add components to the object.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    const TypeInfo* type = c.typeInfo();
    const OperationInfo* op = type ? type->operation(operation) : nullptr;
    // Components waiting for destruction are neither called nor counted. The count goes up before
    // the argument check, so a receiver whose call is skipped still counts.
    if (!op || c.destroyPending()) continue;
    ++receivers;
    callOperation(c, *type, *op, argument, caller);
  }
  return receivers;
}

}  // namespace platform
