// A prop that settles: once something sets its body falling, it comes to rest after `delay`
// seconds (the body turns kinematic again and a collider stops colliding).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

class KinematicBehaviour : public platform::Component {
 public:
  float delay = 3;
  platform::Ref<platform::Collider> toDisable;
  platform::Ref<platform::RigidBody> rb;  // found at start
  bool activated = false;
  float timer = 0;

  void onLevelStart() override;
  void tick(float dt) override;

 private:
  bool m_settled = false;
};
