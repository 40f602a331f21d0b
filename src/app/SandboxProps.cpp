#include "app/SandboxProps.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace app {

using namespace platform;

static const Registration<Spinner> spinnerType("Sandbox.Spinner", [](auto& t) {
  t.field("degreesPerSecond", &Spinner::degreesPerSecond);
  t.field("pivot", &Spinner::pivot);
  t.operation("SetSpeed", &Spinner::SetSpeed);
});

static const Registration<Beacon> beaconType("Sandbox.Beacon", [](auto& t) {
  t.field("blinkSeconds", &Beacon::blinkSeconds);
  t.field("light", &Beacon::light);
  t.field("onBlink", &Beacon::onBlink);
});

void Spinner::tick(float dt) {
  SceneObject* target = pivot ? pivot.get() : &object();
  target->transform().rotate({0, degreesPerSecond * dt, 0});
}

void Beacon::onLevelStart() { startSequence(blink()); }

Sequence Beacon::blink() {
  static constexpr float kShortestBlink = 0.05f;
  for (;;) {
    co_await wait(std::max(blinkSeconds, kShortestBlink));
    ++blinks;
    if (light) light->setActive(!light->activeSelf());
    engine().log().info("Beacon blink " + std::to_string(blinks));
    onBlink.invoke();
  }
}

}  // namespace app
