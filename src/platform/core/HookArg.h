// The single argument a level-data hook passes to a component operation: a core Value, so a
// hook may carry any kind an operation's parameter can take.
#pragma once

#include "platform/core/Value.h"

namespace platform {

using HookArg = Value;

}  // namespace platform
