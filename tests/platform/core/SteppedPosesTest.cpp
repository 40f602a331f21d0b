#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

constexpr float kSpeed = 6;     // metres per second along +x
constexpr float kSpin = 90;     // degrees per second about y
constexpr float kEps = 1e-3f;

void expectNear(Vec3 a, Vec3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

Vec3 translation(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }

// Moves and turns its object in physics steps, as a body does, and registers it meanwhile.
struct Glider : Component {
  void onEnable() override { engine().steppedPoses().track(transform()); }
  void onDisable() override { engine().steppedPoses().untrack(transform()); }
  void physicsTick(float dt) override {
    transform().translate({kSpeed * dt, 0, 0});
    transform().rotate({0, kSpin * dt, 0});
  }
};

// A gliding body from the origin at time 0 carrying an eye 1 m ahead and 1.5 m up, stepped
// at 50 Hz under 60 Hz frames.
class SteppedPosesTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  SteppedPoses& poses = t->steppedPoses();
  SceneObject& body = t->scene().createObject("Body");
  SceneObject& eye = t->scene().createObject("Eye", &body);
  Glider& glider = body.addComponent<Glider>();

  void SetUp() override {
    eye.transform().setLocalPosition({0, 1.5f, 1});
    t.step(10);
  }

  // Steps end on multiples of the fixed step, so the pose drawn one step behind the clock is
  // that of the motion at game time minus one step.
  float drawnTime() { return static_cast<float>(t->clock().time()) - Clock::kFixedDeltaTime; }
};

TEST_F(SteppedPosesTest, EveryFrameShowsMovementThoughSomeFramesHaveNoStep) {
  float drawnBefore = translation(poses.drawnMatrix(body.transform())).x;
  float steppedBefore = body.transform().position().x;
  int framesWithoutAStep = 0;
  for (int frame = 0; frame < 60; ++frame) {
    t.step();
    const float drawn = translation(poses.drawnMatrix(body.transform())).x;
    const float stepped = body.transform().position().x;
    EXPECT_NEAR(drawn - drawnBefore, kSpeed * testing_support::TestEngine::kFrame, kEps) << "frame " << frame;
    EXPECT_NEAR(drawn, kSpeed * drawnTime(), kEps);
    if (stepped == steppedBefore) ++framesWithoutAStep;
    drawnBefore = drawn;
    steppedBefore = stepped;
  }
  EXPECT_EQ(framesWithoutAStep, 10);  // one frame in six: the transform itself stutters
}

TEST_F(SteppedPosesTest, CarriedObjectsFollowTheInterpolatedPositionAndTurn) {
  for (int frame = 0; frame < 12; ++frame) {
    t.step();
    const float at = drawnTime();
    const Quat turned = Quat::euler(0, kSpin * at, 0);
    const Vec3 expected = Vec3{kSpeed * at, 0, 0} + turned * Vec3{0, 1.5f, 1};
    expectNear(translation(poses.drawnMatrix(eye.transform())), expected);
    const DrawOffset offset = poses.offset(eye.transform());
    expectNear(offset.point(eye.transform().position()), expected);
    EXPECT_NEAR(angleBetween(offset.rotation(eye.transform().rotation()), turned), 0, 0.05f);
  }
}

TEST_F(SteppedPosesTest, PoseSetOutsideAStepIsDrawnAsSet) {
  struct Case {
    const char* name;
    bool teleport;  // else the body is turned, as the mouse turns the player in a frame's tick
  };
  for (Case k : {Case{"teleport", true}, Case{"turn", false}}) {
    SCOPED_TRACE(k.name);
    const Vec3 from = body.transform().position();
    const Vec3 to = from + Vec3{50, 0, 0};
    const Quat facing = Quat::euler(0, 200, 0);
    if (k.teleport) body.transform().setPosition(to);
    else body.transform().setRotation(facing);

    if (k.teleport) {
      expectNear(translation(poses.drawnMatrix(body.transform())), to);  // snapped at once
      for (int frame = 0; frame < 10; ++frame) {
        t.step();
        const float x = translation(poses.drawnMatrix(body.transform())).x;
        EXPECT_GE(x, to.x - kEps) << "frame " << frame << ": smeared back towards the old place";
        EXPECT_LE(x, body.transform().position().x + kEps);
      }
    } else {
      const Vec3 drawnBefore = translation(poses.drawnMatrix(body.transform()));
      EXPECT_LT(drawnBefore.x, from.x);  // the position is still drawn between steps
      EXPECT_NEAR(angleBetween(poses.offset(body.transform()).rotation(body.transform().rotation()), facing), 0, 0.05f);
      t.step(10);
    }
  }
}

TEST_F(SteppedPosesTest, OnlyRegisteredObjectsMoveWhenDrawnAndEachOwnerCounts) {
  SceneObject& still = t->scene().createObject("Still");
  still.transform().setPosition({1, 2, 3});
  EXPECT_TRUE(poses.offset(still.transform()).none());
  expectNear(translation(poses.drawnMatrix(still.transform())), {1, 2, 3});

  // A second owner (a body and a capsule on one object) keeps it registered after the first goes.
  poses.track(body.transform());
  glider.setEnabled(false);
  EXPECT_TRUE(poses.tracks(body.transform()));
  poses.untrack(body.transform());
  EXPECT_FALSE(poses.tracks(body.transform()));
  EXPECT_TRUE(poses.offset(eye.transform()).none());
}

}  // namespace
