// The single argument a level-data hook passes to a component operation.
#pragma once

#include <string>
#include <variant>

#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class Component;

enum class ArgKind { None, Bool, Int, Float, String, Object, Component };

using HookArg = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>, Ref<Component>>;

const char* argKindName(ArgKind kind);

}  // namespace platform
