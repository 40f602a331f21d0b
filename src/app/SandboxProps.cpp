/*
 * Registers four components with their named fields and gives them their behaviour. Two poll a key
 * each tick, one turns an object by elapsed time, and one runs an endless timed sequence started
 * with the level. The usable object has two ways in, key with aim or touch with distance, and both
 * end in the same show step.
 */
#include "app/SandboxProps.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/kit/InputProvider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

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

static const Registration<ShowOnUse> showOnUseType("Sandbox.ShowOnUse", [](auto& t) {
  t.field("target", &ShowOnUse::target);
  t.field("useKey", &ShowOnUse::useKey);
  t.field("reach", &ShowOnUse::reach);
});

static const Registration<KeyHook> keyHookType("Sandbox.KeyHook", [](auto& t) {
  t.field("key", &KeyHook::key);
  t.field("onPressed", &KeyHook::onPressed);
});

void KeyHook::tick(float) {
  if (Input::current().keyDown(key)) onPressed.invoke();
}

void Spinner::tick(float dt) {
  // Without a pivot the component turns its own object. At 45 degrees per second and a dt of 0.02
  // the step is 0.9 degrees, so the speed does not depend on the frame rate.
  SceneObject* target = pivot ? pivot.get() : &object();
  target->transform().rotate({0, degreesPerSecond * dt, 0});
}

void Beacon::onLevelStart() { startSequence(blink()); }

Sequence Beacon::blink() {
  static constexpr float kShortestBlink = 0.05f;
  for (;;) {
    // The floor keeps a zero or negative blinkSeconds from spinning the loop. The field is read
    // again on each pass, so a change counts from the next wait.
    co_await wait(std::max(blinkSeconds, kShortestBlink));
    ++blinks;
    // One pass flips the light once, so a full on-and-off cycle takes two waits.
    if (light) light->setActive(!light->activeSelf());
    engine().log().info("Beacon blink " + std::to_string(blinks));
    onBlink.invoke();
  }
}

bool ShowOnUse::withinReach() const {
  const Camera* eye = Camera::main();
  return eye && distance(eye->transform().position(), transform().position()) <= reach;
}

bool ShowOnUse::aimedAt() const {
  const Camera* eye = Camera::main();
  if (!eye) return false;
  QueryFilter filter;
  filter.triggers = TriggerQuery::Ignore;
  // The ray starts at the camera, so the object tagged Player is left out lest it stop the ray.
  filter.ignore = engine().scene().findWithTag("Player");
  const Transform& view = eye->transform();
  auto hit = engine().system<PhysicsWorld>().raycast(view.position(), view.forward(), reach, filter);
  // A hit on a child counts too: the walk climbs from the object hit through its parents until it
  // meets this one.
  for (const SceneObject* o = hit ? hit->object : nullptr; o; o = o->parentObject())
    if (o == &object()) return true;
  return false;
}

void ShowOnUse::show() {
  if (target) target->setActive(true);
}

void ShowOnUse::tick(float) {
  if (engine().system<Input>().keyDown(useKey) && aimedAt()) show();
}

void ShowOnUse::onObjectPointerDown() {
  const auto* provider = engine().scene().findComponent<InputProvider>();
  if (provider && provider->touchInUse() && withinReach()) show();
}

}  // namespace app
