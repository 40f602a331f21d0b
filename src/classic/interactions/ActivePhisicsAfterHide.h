// Lets a prop fall once the object holding it goes (a shelf taken away, a rope cut).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ActivePhisicsAfterHide : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> Target;

  void onDisable() override;
};
