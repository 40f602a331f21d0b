// A proximity switch: its linked object is shown exactly while this object is nearer than
// 5 units to the target.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ActiveNearTarget : public platform::Component {
 public:
  static constexpr float kReach = 5.0f;

  platform::Ref<platform::SceneObject> Target;
  platform::Ref<platform::SceneObject> ActiveObj;

  void tick(float dt) override;
};
