// Ladders: while the player is inside a ladder volume this takes over the body from
// FP_Controller. Pushing forward climbs up and forward, pulling back climbs down and back at
// half the speed; there is no gravity, so letting go holds the player in place.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/kit/InputProvider.h"
#include "platform/physics/CharacterCapsule.h"

class FP_Controller;

class Climbing : public platform::Component {
 public:
  static constexpr float kDiagonalFactor = 0.7071f;
  static constexpr float kBackwardFactor = 0.5f;

  bool isClimbing = false;  // inside a ladder volume
  float speed = 5;          // units per second
  float inputX = 0;
  float inputZ = 0;
  float inputModifyFactor = 1;
  platform::Vec3 moveDirection;
  platform::Ref<platform::InputProvider> playerInput;
  platform::Ref<platform::CharacterCapsule> controller;
  platform::Transform* myTransform = nullptr;

  void onCreate() override;
  void tick(float dt) override;
  void physicsTick(float dt) override;

 private:
  void readInput();
  void setWalking(bool walking);
  platform::Ref<FP_Controller> m_walking;
};
