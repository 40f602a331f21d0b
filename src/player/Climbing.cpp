/*
 * Moves the player's capsule on a ladder from stick or axis input. tick samples the input each
 * frame and physicsTick turns the latest sample into a move, so the two share inputX and inputZ.
 * The same physics step switches the walking controller off or back on, which keeps the two from
 * driving one capsule together.
 */
#include "player/Climbing.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "player/FP_Controller.h"
#include "player/PlayerHead.h"

using namespace platform;

static const Registration<Climbing> climbingType("Climbing", [](auto& t) {
  t.field("isClimbing", &Climbing::isClimbing);
  t.field("speed", &Climbing::speed);
});

void Climbing::onCreate() {
  playerInput = object().getComponent<InputProvider>();
  controller = object().getComponent<CharacterCapsule>();
  myTransform = &transform();
  m_walking = object().getComponent<FP_Controller>();
}

void Climbing::tick(float) {
  if (isClimbing) readInput();
}

void Climbing::readInput() {
  if (playerInput && playerInput->touchInUse()) {
    // The stick alone: running adds nothing on a ladder.
    const Vec3 move = playerInput->moveInput();
    inputX = move.x;
    inputZ = move.z;
    return;
  }
  const Input& input = engine().system<Input>();
  inputX = input.axis("Horizontal");
  inputZ = input.axis("Vertical");
}

void Climbing::physicsTick(float dt) {
  inputModifyFactor = inputX != 0 && inputZ != 0 ? kDiagonalFactor : 1.0f;
  setWalking(!isClimbing);
  if (!isClimbing || !controller || PlayerHead::playerDisabled()) return;
  const float up = inputZ * inputModifyFactor;
  // Pushing forward with inputZ = 1 gives (0, 1, 1); pulling back with -1 gives (0, -1, -0.5), so
  // the halving applies to the backward part and not to the descent.
  const Vec3 local{inputX * inputModifyFactor, up, inputZ > 0 ? up : up * kBackwardFactor};
  moveDirection = myTransform->transformDirection(local) * speed;
  controller->move(moveDirection * dt);
}

void Climbing::setWalking(bool walking) {
  // Called every physics step, so the controller is touched when its state really changes.
  if (m_walking && m_walking->enabled() != walking) m_walking->setEnabled(walking);
}
