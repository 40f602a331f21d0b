// Turns the view from the controls' look input (yaw turns the body, pitch turns the camera,
// within limits and smoothed), keeps the camera (a child of the body) as far below the top of
// the body as the level placed it while the body crouches and stands, and bobs it with the
// body's steps, asking the footstep player for a step sound at each one.
#pragma once

#include "platform/core/Component.h"
#include "platform/kit/FootstepPlayer.h"
#include "platform/kit/HeadBob.h"
#include "platform/kit/InputProvider.h"
#include "platform/physics/CharacterCapsule.h"

namespace platform {

class CameraLook : public Component {
 public:
  Ref<InputProvider> inputProvider;  // found on the same object when unset
  Ref<FootstepPlayer> footsteps;     // found on the same object when unset
  Ref<CharacterCapsule> body;        // found on the same object when unset
  HeadBob headBob;
  float sensitivity = 1;
  float minimumPitch = -85;
  float maximumPitch = 85;
  float smoothTime = 0.05f;  // seconds to catch up with the look input; 0 turns at once
  bool lockCursor = true;    // with mouse and keyboard
  bool escapeFreesCursor = true;  // Escape gives the pointer back; a click off the interface takes it again

  float yaw() const { return m_yaw; }  // degrees, above -180 up to 180
  float pitch() const { return m_pitch; }
  // Where in its cycle the bob is: each half unit is one step.
  float bobCycle() const { return m_cycle; }

  void onCreate() override;
  void onLevelStart() override;
  void tick(float dt) override;
  void lateTick(float dt) override;

 private:
  void turn(float dt);
  // With mouse and keyboard the view holds the pointer.
  bool capturesCursor() const;
  void keepCursor();
  static bool overWidget(Vec2 screen);
  void setCursorCaptured(bool captured);
  void bob(float dt);
  void step();
  // Height of the top of the body above its object, in the object's space.
  float bodyTop() const;

  float m_yaw = 0, m_pitch = 0;
  float m_targetYaw = 0, m_targetPitch = 0;
  float m_cycle = 0;
  float m_landDip = 0;
  float m_restTop = 0;
  bool m_wasGrounded = true;
  bool m_landed = false;
  Vec3 m_cameraRest;
};

}  // namespace platform
