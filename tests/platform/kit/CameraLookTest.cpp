/*
 * Drives CameraLook, with its head bob, footsteps and pointer lock, on a small built scene. The
 * fixture assembles floor, body, camera and components in member order, then runs three frames
 * before each test. Tests feed the mouse through Input, or a stub look pad through InputProvider,
 * step the engine, and read yaw, pitch and camera position. Walking is done by a temporary
 * component that moves the capsule in physics steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/kit/CameraLook.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// A capsule body with a camera on a floor; the body is moved by hand, as a controller would.
class CameraLookTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t{true};
  // The lambda runs at once, so the member reference is bound and the object set up in one
  // initialiser. The box is 0.2 thick around y = -0.1, which puts its top at 0. The tag matches
  // the "Tile" entry in the footstep list.
  SceneObject& floor = [&]() -> SceneObject& {
    SceneObject& f = t->scene().createObject("Floor");
    f.tag = "Tile";
    f.transform().setPosition({0, -0.1f, 0});
    f.addComponent<BoxCollider>().size = {100, 0.2f, 100};
    return f;
  }();
  // The members below use body in their initialisers, so it has to stay declared ahead of them.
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
    s.footsteps = {{"Tile", {engine().resources().load<AudioClip>("Sounds/Player/tile_step_1"), engine().resources().load<AudioClip>("Sounds/Player/tile_step_2")}}};
    return s;
  }();
  CameraLook& look = [&]() -> CameraLook& {
    auto& l = body.addComponent<CameraLook>();
    l.headBob.MainCamera = &camera;
    // No smoothing: a turn arrives in full in the same step, so tests can compare angles after one
    // frame.
    l.smoothTime = 0;
    return l;
  }();
  int stepCount = 0;
  std::vector<std::string> played;

  void SetUp() override {
    steps.onFootStep.subscribe([&] {
      ++stepCount;
      // Notes the name of the clip in slot 0 at the moment of the step event. The alternation
      // check compares these names, so it depends on what the player keeps in that slot.
      played.push_back(steps.footsteps[0].stepSounds[0]->name());
    });
    t.step(3);
  }
  // Walks the body along +z at `speed` for `seconds`, moving the capsule every physics step;
  // `eachFrame` runs after every frame.
  void walk(float speed, float seconds, const std::function<void()>& eachFrame = [] {}) {
    struct Walker : Component {
      CharacterCapsule* capsule = nullptr;
      float speed = 0;
      // The small downward part presses the capsule onto the floor, even when speed is 0, so a
      // standing body is still moved and must make no step sounds.
      void physicsTick(float dt) override { capsule->move({0, -1 * dt, speed * dt}); }
    };
    auto& w = body.addComponent<Walker>();
    w.capsule = &capsule;
    w.speed = speed;
    // Rounds to the nearest whole frame, so a quotient slightly below an integer does not lose
    // one.
    for (int i = 0; i < std::lround(seconds / testing_support::TestEngine::kFrame); ++i) {
      t.step();
      eachFrame();
    }
    // Without the removal, a second walk would add another walker and the capsule would be moved
    // twice per physics step.
    t->scene().destroy(w);
    t.step();
  }
};

TEST_F(CameraLookTest, WalkingStepsCallTheFootstepPlayerAndStandingDoesNot) {
  walk(0, 1.0f);
  EXPECT_EQ(stepCount, 0);
  walk(6, 3.0f);
  // A loose range around the roughly six steps expected in three seconds.
  EXPECT_GE(stepCount, 4);  // about two steps a second
  EXPECT_LE(stepCount, 9);
  EXPECT_NE(camera.transform().localPosition(), Vec3(0, 1.6f, 0));  // the camera bobs
  // Two step sounds alternate strictly.
  for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
}

TEST_F(CameraLookTest, HeadBobMovesTheEyeByAFewCentimetres) {
  for (float speed : {6.0f, 11.0f}) {  // walking and running
    SCOPED_TRACE(speed);
    walk(speed, 1.0f);  // past the dip of the first landing
    // Start values far outside the eye height of about 1.6, so the first sample replaces both.
    float lowest = 10, highest = -10;
    walk(speed, 3.0f, [&] {
      lowest = std::min(lowest, camera.transform().localPosition().y);
      highest = std::max(highest, camera.transform().localPosition().y);
    });
    // The bob must be there, over 1 cm, yet stay under 5 cm at both speeds.
    EXPECT_GT(highest - lowest, 0.01f);
    EXPECT_LT(highest - lowest, 0.05f);
  }
}

TEST_F(CameraLookTest, CameraKeepsItsPlaceBelowTheTopOfTheBodyAsItsHeightChanges) {
  struct Case {
    float height, centreY;  // the capsule's, feet where the standing body has them
    float eyeY;             // the camera's local height
  };
  // Standing, the top is at 1.9 and the camera 0.3 below it.
  for (Case k : {Case{1.0f, 0.4f, 0.6f}, Case{1.5f, 0.65f, 1.1f}, Case{2.0f, 0.9f, 1.6f}}) {
    SCOPED_TRACE(k.height);
    // The feet stay at -0.1 in each case. At height 1.5 and centre 0.65 the top is 0.65 + 0.75 =
    // 1.4, and 0.3 below it gives the expected 1.1. A single step must be enough to bring the
    // camera there.
    capsule.height = k.height;
    capsule.center = {0, k.centreY, 0};
    t.step();
    EXPECT_NEAR(camera.transform().localPosition().y, k.eyeY, 1e-4f);
  }
}

TEST_F(CameraLookTest, YawStaysWithinOneTurnAndNonFiniteLookIsIgnored) {
  // A look pad that is permanently pressed and returns whatever the test puts in look.
  struct StubPad : LookPad {
    Vec2 look;
    Vec2 lookInput() const override { return look; }
    bool pressed() const override { return true; }
  };
  auto& pad = body.addComponent<StubPad>();
  provider.lookPad = &pad;
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float huge = std::numeric_limits<float>::max();
  struct Case {
    const char* name;
    bool touch;  // the look pad, else the mouse
    float lookX;  // pad units or mouse pixels, every frame
    int frames;
  };
  Input& in = Input::current();
  for (Case k : {Case{"mouse turning on and on", false, 300, 600}, Case{"mouse at the float limit", false, huge, 20},
                 Case{"mouse infinite", false, inf, 3}, Case{"mouse not a number", false, nan, 3},
                 Case{"pad turning on and on", true, 150, 600}, Case{"pad at the float limit", true, huge, 20},
                 Case{"pad infinite", true, inf, 3}, Case{"pad not a number", true, nan, 3}}) {
    // The cases share one CameraLook, so each starts from the yaw the previous one left behind.
    SCOPED_TRACE(k.name);
    provider.setTouchInUse(k.touch);
    for (int i = 0; i < k.frames; ++i) {
      // The pad is zeroed in the mouse cases, so only the source under test has something to say.
      pad.look = {k.touch ? k.lookX : 0, 0};
      if (!k.touch) in.feedMouseMotion({960, 540}, {k.lookX, 0});
      t.step();
      // Asserts rather than expects: the test stops at the first bad frame and names it.
      ASSERT_TRUE(std::isfinite(look.yaw())) << "frame " << i;
      // The range is open at -180 and closed at 180, so one direction never has two yaw values.
      ASSERT_GT(look.yaw(), -180.0f);
      ASSERT_LE(look.yaw(), 180.0f);
    }
    // Checks the body as well, since a bad value stored in its rotation could outlast the input
    // that caused it.
    const Quat r = body.transform().rotation();
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w));
    // Ordinary input turns the view again, by what it asks for.
    pad.look = {};
    // Runs a frame with the pad at rest, so before is read without any leftover turn.
    t.step();
    const float before = look.yaw();
    in.feedMouseMotion({960, 540}, {100, 0});
    provider.setTouchInUse(false);
    t.step();
    // Compares along the circle, because the turn may cross 180: from 175, ten degrees more reads
    // as -175, and a plain difference would give -350.
    EXPECT_NEAR(deltaAngle(before, look.yaw()), 100 * Input::kMouseAxisPerPixel, 1e-3f);
  }
}

TEST_F(CameraLookTest, MouseTurnsTheBodyAndPitchesTheCameraWithinLimits) {
  Input& in = Input::current();
  in.feedMouseMotion({960, 540}, {100, 0});
  t.step();
  EXPECT_NEAR(look.yaw(), 100 * Input::kMouseAxisPerPixel, 1e-3f);
  // Yaw turns the whole body; pitch is kept apart from it and is checked against its limit below.
  EXPECT_NEAR(body.transform().eulerAngles().y, look.yaw(), 1e-2f);
  // Far more movement than the pitch range needs, so the value must rest exactly on the limit.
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
  // Escape is still held here, and the pointer is nevertheless taken back. Only the press of
  // Escape frees it, not the holding.
  in.feedMouseButton(MouseButton::Left, true);
  t.step();
  EXPECT_TRUE(in.cursorLocked());
  EXPECT_FALSE(in.cursorVisible());
}

TEST_F(CameraLookTest, AClickOnTheInterfaceLeavesThePointerFree) {
  SceneObject& canvas = t->scene().createObject("Canvas");
  canvas.addComponent<Canvas>();
  SceneObject& button = t->scene().createObject("Button", &canvas);
  auto& rect = button.addComponent<RectTransform>();
  // With anchors and pivot at the corner, the button covers 200 by 100 from there: (50, 50) lies
  // on it and (900, 600) does not.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.sizeDelta = {200, 100};
  button.addComponent<Image>();
  Input& in = Input::current();
  in.feedKey(Key::Escape, true);
  t.step();
  in.feedKey(Key::Escape, false);
  in.feedMouseMotion({50, 50}, {});
  in.feedMouseButton(MouseButton::Left, true);
  t.step();
  EXPECT_FALSE(in.cursorLocked());  // the widget took the click
  // The release and the move get a frame of their own, so the next press is a new click that
  // begins away from the button.
  in.feedMouseButton(MouseButton::Left, false);
  in.feedMouseMotion({900, 600}, {});
  t.step();
  in.feedMouseButton(MouseButton::Left, true);
  t.step();
  EXPECT_TRUE(in.cursorLocked());
}

TEST_F(CameraLookTest, MissingJumpAndLandClipsAreSilent) {
  EXPECT_EQ(steps.jumpClip(), nullptr);
  EXPECT_EQ(steps.landClip(), nullptr);
  // Without surface entries, playStepSound finds nothing to play and must not raise the step event
  // either, so stepCount stays 0.
  steps.footsteps.clear();
  steps.playStepSound();  // no surface entry: silence, no error
  EXPECT_EQ(stepCount, 0);
  EXPECT_FALSE(steps.audioSource->isPlaying());
}

}  // namespace
