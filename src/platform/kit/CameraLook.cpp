#include "platform/kit/CameraLook.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace platform {

static const Registration<HeadBob> headBobType("HeadBob", [](auto& t) {
  t.field("MainCamera", &HeadBob::MainCamera);
  t.field("BobFrequency", &HeadBob::BobFrequency);
  t.field("BobHeight", &HeadBob::BobHeight);
  t.field("BobSwayAngle", &HeadBob::BobSwayAngle);
  t.field("BobSideMovement", &HeadBob::BobSideMovement);
  t.field("heightSpeedMultiplier", &HeadBob::heightSpeedMultiplier);
  t.field("strideSpeedLengthen", &HeadBob::strideSpeedLengthen);
  t.field("jumpLandMove", &HeadBob::jumpLandMove);
  t.field("jumpLandTilt", &HeadBob::jumpLandTilt);
});

static const Registration<CameraLook> cameraLookType("CameraLook", [](auto& t) {
  t.field("inputProvider", &CameraLook::inputProvider);
  t.field("footsteps", &CameraLook::footsteps);
  t.field("body", &CameraLook::body);
  t.field("headBob", &CameraLook::headBob);
  t.field("sensitivity", &CameraLook::sensitivity);
  t.field("minimumPitch", &CameraLook::minimumPitch);
  t.field("maximumPitch", &CameraLook::maximumPitch);
  t.field("smoothTime", &CameraLook::smoothTime);
  t.field("lockCursor", &CameraLook::lockCursor);
  t.field("escapeFreesCursor", &CameraLook::escapeFreesCursor);
});

namespace {

constexpr float kMovingSpeed = 0.1f;     // slower than this the body counts as standing
constexpr float kStrideScale = 3.0f;     // about two steps a second at walking speed
constexpr float kIntensitySpeed = 2.0f;  // speed x heightSpeedMultiplier that bobs fully
constexpr float kLandRecovery = 4.0f;    // per second
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kFullTurn = 360.0f;
// The record's BobHeight is in tenths of a metre: its 0.3 moves the eye by 3 cm at walking
// pace, about what players put up with.
constexpr float kBobHeightScale = 0.1f;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void CameraLook::onCreate() {
  if (!inputProvider) inputProvider = object().getComponent<InputProvider>();
  if (!footsteps) footsteps = object().getComponent<FootstepPlayer>();
  if (!body) body = object().getComponent<CharacterCapsule>();
  // The body as built, before any stance change at the start, is what the camera's place in
  // the level data goes with.
  m_restTop = bodyTop();
}

float CameraLook::bodyTop() const { return body ? body->center.y + body->height * 0.5f : 0.0f; }

void CameraLook::onLevelStart() {
  m_yaw = m_targetYaw = transform().eulerAngles().y;
  if (SceneObject* camera = headBob.MainCamera.get()) {
    m_cameraRest = camera->transform().localPosition();
    m_pitch = m_targetPitch = deltaAngle(0, camera->transform().localEulerAngles().x) * -1.0f;
  }
  if (capturesCursor()) setCursorCaptured(true);
}

bool CameraLook::capturesCursor() const { return lockCursor && !(inputProvider && inputProvider->touchInUse()); }

void CameraLook::setCursorCaptured(bool captured) {
  Input& input = engine().system<Input>();
  input.setCursorLocked(captured);
  input.setCursorVisible(!captured);
}

// A click on the interface works the interface (an options panel's slider), not the view.
bool CameraLook::overWidget(Vec2 screen) {
  UiSystem* ui = UiSystem::find();
  return ui && !ui->hitTest(screen).empty();
}

// With mouse and keyboard the player can take the pointer out of the window and back.
void CameraLook::keepCursor() {
  if (!capturesCursor() || !escapeFreesCursor) return;
  const Input& input = engine().system<Input>();
  if (input.keyDown(Key::Escape)) setCursorCaptured(false);
  else if (!input.cursorLocked() && input.mouseButtonDown(MouseButton::Left) && !overWidget(input.mousePosition()))
    setCursorCaptured(true);
}

void CameraLook::tick(float dt) {
  keepCursor();
  if (dt <= 0) return;  // paused: the view holds still
  // A freed pointer moves over the desktop, not the view.
  if (capturesCursor() && !engine().system<Input>().cursorLocked()) return;
  turn(dt);
}

void CameraLook::turn(float dt) {
  Vec2 look = inputProvider ? inputProvider->lookInput() * sensitivity : Vec2{};
  // A device's garbage (or a turn too large for a float) turns nothing.
  if (!finite(look)) look = {};
  m_targetPitch = clamp(m_targetPitch + look.y, minimumPitch, maximumPitch);
  float follow = smoothTime > 0 ? clamp01(dt / smoothTime) : 1.0f;
  // Yaw stays within one turn and the turn still to make within less than one, so neither
  // grows however long or hard the player turns.
  const float pending = std::fmod(m_targetYaw + look.x - m_yaw, kFullTurn);
  m_yaw = deltaAngle(0, m_yaw + pending * follow);
  m_targetYaw = m_yaw + pending * (1 - follow);
  m_pitch = lerp(m_pitch, m_targetPitch, follow);
  transform().setLocalEulerAngles({0, m_yaw, 0});
}

void CameraLook::lateTick(float dt) {
  if (dt <= 0) return;
  bob(dt);
}

void CameraLook::bob(float dt) {
  SceneObject* camera = headBob.MainCamera.get();
  if (!camera) return;
  const bool grounded = body && body->isGrounded();
  Vec3 velocity = body ? body->velocity() : Vec3{};
  const float speed = Vec3{velocity.x, 0, velocity.z}.length();

  if (grounded && !m_wasGrounded) {
    m_landDip = 1;
    m_landed = true;
  }
  m_wasGrounded = grounded;
  m_landDip = std::max(0.0f, m_landDip - dt * kLandRecovery);

  const HeadBob& b = headBob;
  if (grounded && speed > kMovingSpeed) {
    float before = m_cycle;
    m_cycle += dt * b.BobFrequency * speed / (1.0f + speed * b.strideSpeedLengthen) / kStrideScale;
    if (std::floor(m_cycle * 2.0f) != std::floor(before * 2.0f)) step();
  }
  float intensity = grounded ? clamp01(speed * b.heightSpeedMultiplier / kIntensitySpeed) : 0.0f;
  float wave = std::sin(m_cycle * kTwoPi);
  // The eye rises and sinks with the top of the body as it crouches and stands.
  const float stance = bodyTop() - m_restTop;
  const float sink = b.BobHeight * kBobHeightScale * intensity * std::fabs(wave);
  const float landing = b.jumpLandMove * 0.1f * m_landDip;
  Vec3 offset{b.BobSideMovement * intensity * wave, stance - sink - landing, 0};
  camera->transform().setLocalPosition(m_cameraRest + offset);
  camera->transform().setLocalEulerAngles(
      {-m_pitch + b.jumpLandTilt * m_landDip, 0, b.BobSwayAngle * intensity * wave});
}

void CameraLook::step() {
  if (!footsteps) return;
  if (m_landed) {
    m_landed = false;
    footsteps->playFirstStepSound();
  } else {
    footsteps->playStepSound();
  }
}

}  // namespace platform
