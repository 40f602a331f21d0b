// What the player's controls say this frame, from the touch controls (stick, look pad, run
// and jump buttons, crouch toggle) or from mouse and keyboard: the one place the movement
// controller and the camera look read them from.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/kit/HoldButton.h"
#include "platform/kit/Joystick.h"
#include "platform/kit/LookPad.h"
#include "platform/ui/Toggle.h"

namespace platform {

class InputProvider : public Component {
 public:
  bool useTouchInput = false;
  Ref<SceneObject> touchControls;  // shown only while touch input is in use
  Ref<Joystick> moveJoystick;
  Ref<LookPad> lookPad;
  Ref<HoldButton> runButton;
  Ref<HoldButton> jumpButton;
  Ref<Toggle> crouchButton;
  float touchLookScale = 0.2f;  // degrees of turn per look unit of the pad
  float mouseLookScale = 1.0f;  // degrees of turn per unit of "Mouse X" / "Mouse Y"

  bool touchInUse() const { return useTouchInput; }
  void setTouchInUse(bool touch);
  // x strafes, z goes forward, each in -1..1.
  Vec3 moveInput() const;
  bool runHeld() const { return runButton && runButton->held(); }
  bool jumpHeld() const { return jumpButton && jumpButton->held(); }
  bool crouchToggle() const { return crouchButton && crouchButton->isOn; }
  void setCrouchToggle(bool on);
  // Degrees to turn this frame: x yaws to the right, y pitches up.
  Vec2 lookInput() const;

  void onLevelStart() override { setTouchInUse(useTouchInput); }
};

}  // namespace platform
