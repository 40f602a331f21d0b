#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/kit/CameraLook.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// A capsule body with a camera on a floor; the body is moved by hand, as a controller would.
class CameraLookTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t{true};
  SceneObject& floor = [&]() -> SceneObject& {
    SceneObject& f = t->scene().createObject("Floor");
    f.tag = "Tile";
    f.transform().setPosition({0, -0.1f, 0});
    f.addComponent<BoxCollider>().size = {100, 0.2f, 100};
    return f;
  }();
  SceneObject& body = t->scene().createObject("Body");
  SceneObject& camera = t->scene().createObject("Camera", &body);
  CharacterCapsule& capsule = [&]() -> CharacterCapsule& {
    body.transform().setPosition({0, 0.15f, 0});
    camera.transform().setLocalPosition({0, 1.6f, 0});
    auto& c = body.addComponent<CharacterCapsule>();
    c.center = {0, 0.9f, 0};
    c.radius = 0.4f;
    return c;
  }();
  InputProvider& provider = body.addComponent<InputProvider>();
  FootstepPlayer& steps = [&]() -> FootstepPlayer& {
    auto& s = body.addComponent<FootstepPlayer>();
    s.footsteps = {{"Tile", {AudioClip::load("Sounds/Player/tile_step_1"), AudioClip::load("Sounds/Player/tile_step_2")}}};
    return s;
  }();
  CameraLook& look = [&]() -> CameraLook& {
    auto& l = body.addComponent<CameraLook>();
    l.headBob.MainCamera = &camera;
    l.smoothTime = 0;
    return l;
  }();
  int stepCount = 0;
  std::vector<std::string> played;

  void SetUp() override {
    steps.onFootStep.subscribe([&] {
      ++stepCount;
      played.push_back(steps.footsteps[0].stepSounds[0]->name());
    });
    t.step(3);
  }
  // Walks the body along +z at `speed` for `seconds`, moving the capsule every physics step.
  void walk(float speed, float seconds) {
    struct Walker : Component {
      CharacterCapsule* capsule = nullptr;
      float speed = 0;
      void physicsTick(float dt) override { capsule->Move({0, -1 * dt, speed * dt}); }
    };
    auto& w = body.addComponent<Walker>();
    w.capsule = &capsule;
    w.speed = speed;
    t.stepSeconds(seconds);
    t->scene().destroy(w);
    t.step();
  }
};

TEST_F(CameraLookTest, WalkingStepsCallTheFootstepPlayerAndStandingDoesNot) {
  walk(0, 1.0f);
  EXPECT_EQ(stepCount, 0);
  walk(6, 3.0f);
  EXPECT_GE(stepCount, 4);  // about two steps a second
  EXPECT_LE(stepCount, 9);
  EXPECT_NE(camera.transform().localPosition(), Vec3(0, 1.6f, 0));  // the camera bobs
  // Two step sounds alternate strictly.
  for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
}

TEST_F(CameraLookTest, MouseTurnsTheBodyAndPitchesTheCameraWithinLimits) {
  Input& in = Input::current();
  in.feedMouseMotion({960, 540}, {100, 0});
  t.step();
  EXPECT_NEAR(look.yaw(), 100 * Input::kMouseAxisPerPixel, 1e-3f);
  EXPECT_NEAR(body.transform().eulerAngles().y, look.yaw(), 1e-2f);
  for (int i = 0; i < 20; ++i) {
    in.feedMouseMotion({960, 540}, {0, 1000});
    t.step();
  }
  EXPECT_FLOAT_EQ(look.pitch(), look.maximumPitch);
  EXPECT_TRUE(in.cursorLocked());
}

TEST_F(CameraLookTest, EscapeFreesThePointerAndAClickTakesItBack) {
  Input& in = Input::current();
  ASSERT_TRUE(in.cursorLocked());
  in.feedKey(Key::Escape, true);
  t.step();
  EXPECT_FALSE(in.cursorLocked());
  EXPECT_TRUE(in.cursorVisible());
  float yaw = look.yaw();
  in.feedMouseMotion({500, 500}, {300, 0});  // moving the free pointer does not turn the view
  t.step();
  EXPECT_FLOAT_EQ(look.yaw(), yaw);
  in.feedMouseButton(MouseButton::Left, true);
  t.step();
  EXPECT_TRUE(in.cursorLocked());
  EXPECT_FALSE(in.cursorVisible());
}

TEST_F(CameraLookTest, MissingJumpAndLandClipsAreSilent) {
  EXPECT_EQ(steps.jumpClip(), nullptr);
  EXPECT_EQ(steps.landClip(), nullptr);
  steps.footsteps.clear();
  steps.PlayFootstepSounds();  // no surface entry: silence, no error
  EXPECT_EQ(stepCount, 0);
  EXPECT_FALSE(steps.audioSource->isPlaying());
}

}  // namespace
