/*
 * Reads the controls afresh at each call and keeps no values between calls. The touch flag decides
 * whether the look comes from the pad or the mouse axes, and a control that isn't set reads as
 * zero or is skipped.
 */
#include "platform/kit/InputProvider.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace platform {

static const Registration<InputProvider> inputProviderType("InputProvider", [](auto& t) {
  t.field("useTouchInput", &InputProvider::useTouchInput);
  t.field("touchControls", &InputProvider::touchControls);
  t.field("moveJoystick", &InputProvider::moveJoystick);
  t.field("lookPad", &InputProvider::lookPad);
  t.field("runButton", &InputProvider::runButton);
  t.field("jumpButton", &InputProvider::jumpButton);
  t.field("crouchButton", &InputProvider::crouchButton);
  t.field("touchLookScale", &InputProvider::touchLookScale);
  t.field("mouseLookScale", &InputProvider::mouseLookScale);
  t.operation("SetTouchInUse", &InputProvider::setTouchInUse);
});

void InputProvider::setTouchInUse(bool touch) {
  useTouchInput = touch;
  if (touchControls) touchControls->setActive(touch);
}

Vec3 InputProvider::moveInput() const {
  if (!moveJoystick) return {};
  Vec2 v = moveJoystick->value();
  // The stick's upward axis becomes forward: (0.6, 0.8) on the stick gives (0.6, 0, 0.8).
  return {v.x, 0, v.y};
}

void InputProvider::setCrouchToggle(bool on) {
  if (crouchButton) crouchButton->setOnWithoutNotify(on);
}

Vec2 InputProvider::lookInput() const {
  // Touch mode without a pad gives no turn and doesn't fall back to the mouse. Ten pad units at a
  // scale of 0.2 turn 2 degrees.
  if (useTouchInput) return lookPad ? lookPad->lookInput() * touchLookScale : Vec2{};
  Input& input = engine().system<Input>();
  return Vec2{input.axis("Mouse X"), input.axis("Mouse Y")} * mouseLookScale;
}

}  // namespace platform
