// Lets level data show and hide its object (a panel opened by a button): `SetActive(bool)`
// and `Switch()`. It may sit on an inactive object; calls reach it all the same.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class ActiveSwitch : public Component {
 public:
  void setActive(bool active);
  void toggle();
};

}  // namespace platform
