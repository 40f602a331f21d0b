/*
 * Builds the view and projection matrices and maps points between the world and the screen. Both
 * mappings use halfExtents(), so one undoes the other except at depths near zero, and
 * screenPointToRay() builds on screenToWorldPoint(). Results follow the current Screen's size and
 * aspect. main() searches the cameras enlisted with the render world.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"

namespace platform {

static const Registration<Camera> cameraType("Camera", [](auto& t) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClip", &Camera::nearClip);
  t.field("farClip", &Camera::farClip);
  t.field("background", &Camera::background);
});

// Keeps projections finite for a zero or absurd field of view from level data.
static constexpr float kMinFieldOfView = 0.01f;
static constexpr float kMaxFieldOfView = 179.0f;
// Serves both as the nearest allowed near plane and as the smallest divisor in
// worldToScreenPoint().
static constexpr float kMinDepth = 1e-6f;

Camera* Camera::main() {
  RenderWorld* world = RenderWorld::find();
  if (!world) return nullptr;
  return world->list<Camera>().findFirst([](Camera& c) { return isShown(c) && c.object().tag == kMainCameraTag; });
}

void Camera::onEnable() { RenderWorld::enlist(*this); }

void Camera::onDisable() { RenderWorld::delist(*this); }

Mat4 Camera::viewMatrix() const { return Mat4::trs(transform().position(), transform().rotation(), Vec3::one()).inverse(); }

Mat4 Camera::projectionMatrix() const {
  float fov = clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
  float nearPlane = std::max(nearClip, kMinDepth);
  // Keeps the two planes apart: a near plane of 0.3 with farClip 0.1 gives a far plane of 0.6.
  float farPlane = std::max(farClip, nearPlane * 2);
  return Mat4::perspective(fov, Screen::current().aspect(), nearPlane, farPlane);
}

Vec2 Camera::halfExtents() const {
  float tanHalf = std::tan(clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView) * kDegToRad * 0.5f);
  return {tanHalf * Screen::current().aspect(), tanHalf};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Vec3 v = transform().rotation().inverse() * (world - transform().position());
  // A point level with the camera would divide by zero. The sign is kept for points behind, and
  // the z returned is still the true depth.
  float depth = std::fabs(v.z) < kMinDepth ? std::copysign(kMinDepth, v.z) : v.z;
  Vec2 half = halfExtents();
  Vec2 ndc{v.x / (depth * half.x), v.y / (depth * half.y)};
  Vec2 size = Screen::current().size();
  return {(ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y, v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  Vec2 size = Screen::current().size();
  Vec2 half = halfExtents();
  Vec2 ndc{screen.x / size.x * 2 - 1, screen.y / size.y * 2 - 1};
  Vec3 v{ndc.x * half.x * screen.z, ndc.y * half.y * screen.z, screen.z};
  return transform().position() + transform().rotation() * v;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
  float nearPlane = std::max(nearClip, kMinDepth);
  Vec3 onNear = screenToWorldPoint({screen.x, screen.y, nearPlane});
  // Two points under one pixel, at one and two near distances, lie on a line through the camera,
  // so their difference gives the direction.
  Vec3 farther = screenToWorldPoint({screen.x, screen.y, nearPlane * 2});
  return {onNear, (farther - onNear).normalized()};
}

}  // namespace platform
