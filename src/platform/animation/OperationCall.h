// Calls of registered component operations named in animation data (animation events and
// timeline signals), with an argument read from the asset.
#pragma once

#include <string>

#include "platform/core/HookArg.h"

namespace platform {

class Component;
class SceneObject;
struct FieldType;
struct OperationInfo;
struct TypeInfo;

// Whether an argument from an asset converts to a parameter's type (null: no parameter); a
// whole number serves a float one, a number out of the parameter's range does not.
bool argumentSuits(const FieldType* parameter, const HookArg& argument);

// Calls `op` of `type` on `target` (exceptions are logged and the frame goes on); an argument
// that does not suit is logged naming `caller` and the call skipped.
void callOperation(Component& target, const TypeInfo& type, const OperationInfo& op, const HookArg& argument,
                   const std::string& caller);

// Calls the named operation on every component of `object` that has one; returns how many had it.
int callOperationOnObject(SceneObject& object, const std::string& operation, const HookArg& argument,
                          const std::string& caller);

}  // namespace platform
