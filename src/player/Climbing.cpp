#include "player/Climbing.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "player/FP_Controller.h"

using namespace platform;

static const Registration<Climbing> climbingType("Climbing", [](auto& t) {
  t.field("isClimbing", &Climbing::isClimbing);
  t.field("speed", &Climbing::speed);
});

void Climbing::onCreate() {}
void Climbing::tick(float) {}
void Climbing::physicsTick(float) {}
void Climbing::readInput() {}
void Climbing::setWalking(bool) {}
