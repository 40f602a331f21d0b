// Managers that exist once per level: the first created takes the static `instance`, a later
// one (with its error logged, for most) leaves the first in charge, and `instance` clears
// when its owner is destroyed, so a level change or the next test never sees a dangling one.
#pragma once

#include <string>

#include "platform/core/Engine.h"

namespace platform {

template <class T>
class SingleInstance {
 public:
  static inline T* instance = nullptr;

 protected:
  // From onCreate; false when another one is in charge.
  static bool claimInstance(T* self) {
    if (instance && instance != self) return false;
    instance = self;
    return true;
  }
  // The same, with `duplicateMessage` logged when refused.
  static bool claimInstance(T* self, const std::string& duplicateMessage) {
    if (claimInstance(self)) return true;
    engine().log().error(duplicateMessage);
    return false;
  }
  // From onDestroy.
  static void releaseInstance(T* self) {
    if (instance == self) instance = nullptr;
  }
};

}  // namespace platform
