/*
 * Checks the camera's mapping between world and screen in both directions, against values worked
 * out by hand and against its own matrices. The fixture makes one tagged camera in a turned pose,
 * and tests change that pose, the camera's fields or the current Screen before asking again.
 * Screen points are pixels counted from the bottom-left corner, with z holding the depth along the
 * view direction.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  TestEngine t;
  // The initializers depend on their order: the engine first, then the object in its scene, then
  // the camera on it.
  SceneObject& object = t->scene().createObject("Camera");
  Camera& camera = object.addComponent<Camera>();

  void SetUp() override {
    object.tag = Camera::kMainCameraTag;
    object.transform().setPosition({1, 2, 3});
    object.transform().setEulerAngles({10, 30, 0});
  }
};

void expectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(CameraTest, ScreenCentreIsStraightAheadAndEdgesAreTheFieldOfView) {
  object.transform().setEulerAngles({0, 0, 0});
  object.transform().setPosition({0, 0, 0});
  float halfHeight = std::tan(30 * kDegToRad) * 10;  // 60 degrees vertical field of view
  float halfWidth = halfHeight * 1920.0f / 1080.0f;
  struct Case {
    const char* what;
    Vec3 world, screen;
  };
  // At depth 10 the half height is 5.77 and the half width 10.26. Dividing by a negative depth
  // flips x, so a point to the right but behind lands on the left edge, and the negative z tells
  // it apart from a visible one.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, {960, 540, 10}},
      {"top edge", {0, halfHeight, 10}, {960, 1080, 10}},
      {"bottom-left corner", {-halfWidth, -halfHeight, 10}, {0, 0, 10}},
      {"behind comes out mirrored", {halfWidth, 0, -10}, {0, 540, -10}},
  };
  for (const Case& c : cases) expectNear(camera.worldToScreenPoint(c.world), c.screen, 0.05f, c.what);
}

TEST_F(CameraTest, WorldToScreenAndBackMeetAtAnyScreenSize) {
  const Vec3 points[] = {{1, 2, 13}, {-4, 0.5f, 9}, {6, 5, 20}, {1.5f, 2, 3.5f}};
  // One wide and one tall screen, so that the aspect ratio is tested on both sides of 1.
  for (Vec2 size : {Vec2{1920, 1080}, Vec2{800, 1280}}) {
    Screen::current().setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    for (Vec3 p : points) {
      Vec3 s = camera.worldToScreenPoint(p);
      expectNear(camera.screenToWorldPoint(s), p, 1e-3f, "round trip");
      // The ray through the pixel passes through the point.
      Ray ray = camera.screenPointToRay({s.x, s.y});
      // The dot product gives the distance along the ray to the point nearest p, which holds only
      // for a direction of length 1.
      Vec3 along = ray.at(dot(p - ray.origin, ray.direction));
      expectNear(along, p, 1e-3f, "ray");
      EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5f);
    }
  }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithWorldToScreen) {
  Vec3 p{2, 3, 12};
  Vec3 ndc = (camera.projectionMatrix() * camera.viewMatrix()).transformPoint(p);
  Vec3 s = camera.worldToScreenPoint(p);
  // Normalised coordinates run from -1 to 1, so adding 1 and multiplying by half the screen size
  // gives pixels: 0 becomes 960.
  EXPECT_NEAR((ndc.x + 1) * 960, s.x, 0.05f);
  EXPECT_NEAR((ndc.y + 1) * 540, s.y, 0.05f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), &camera);
  SceneObject& other = t->scene().createObject("Other");
  other.tag = Camera::kMainCameraTag;
  Camera& second = other.addComponent<Camera>();
  // A camera is skipped when its component is disabled and, below, when its object is inactive;
  // with none left the result is null.
  camera.setEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  other.setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, DegenerateSettingsStayFinite) {
  camera.fieldOfView = 0;
  camera.nearClip = 0;
  Screen::current().setSize(0, 0);
  // The worst input for the projection: a point at the camera itself has depth 0, on top of a zero
  // field of view and an empty screen.
  Vec3 s = camera.worldToScreenPoint(object.transform().position());
  Ray r = camera.screenPointToRay({0, 0});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.origin.z));
  // A size of 0 is raised to 1, which keeps the aspect ratio finite.
  EXPECT_EQ(Screen::current().width(), 1);
}

}  // namespace
