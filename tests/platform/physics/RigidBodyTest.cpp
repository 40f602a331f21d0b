/*
 * Runs rigid bodies through a TestEngine in fixed time steps and checks the positions, velocities,
 * sleep states and ray hits that result. A test builds objects in the scene, attaches a body, lets
 * the engine run and then reads the transform or the body back. Settings on a body are plain
 * fields or setters that the next step has to pick up, including changes made between two steps.
 * Bodies that must not move are compared exactly, while simulated motion gets a tolerance.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

// Equals the 50 Hz physics step, so a frame of this length runs one step with no remainder.
constexpr float kStep = 0.02f;

class RigidBodyTest : public ::testing::Test {
 protected:
  PhysicsWorld& world() { return t->system<PhysicsWorld>(); }
  TestEngine t;
};

TEST_F(RigidBodyTest, WorldGravityPullsDynamicBodiesOnly) {
  EXPECT_EQ(world().gravity(), (Vec3{0, -9.81f, 0}));
  SceneObject& falling = makeBall("Falling", {0, 10, 0}, 0.2f);
  addBody(falling);
  SceneObject& floating = makeBall("Floating", {2, 10, 0}, 0.2f);
  addBody(floating).gravity = false;
  SceneObject& held = makeBall("Held", {4, 10, 0}, 0.2f);
  addBody(held, true);
  t.stepSeconds(1, kStep);
  // Free fall gives 10 - 4.905 = 5.095 m. Integrating in steps can differ by half a step of final
  // speed, 0.5 * 9.81 * 0.02 = 0.098 m, which the tolerance covers.
  EXPECT_NEAR(falling.transform().position().y, 10 - 0.5f * 9.81f, 0.2f);
  EXPECT_NEAR(falling.getComponent<RigidBody>()->velocity().y, -9.81f, 0.1f);
  EXPECT_EQ(floating.transform().position().y, 10);
  EXPECT_EQ(held.transform().position().y, 10);
}

TEST_F(RigidBodyTest, VelocitySetBeforeOrAfterEnteringTheWorld) {
  // The last argument keeps the object inactive, so the velocity below is set before the body is
  // in the world and has to survive until activate().
  SceneObject& ball = t->scene().createObject("Ball", nullptr, false);
  ball.addComponent<SphereCollider>();
  RigidBody& body = ball.addComponent<RigidBody>();
  body.gravity = false;
  // Damping would slow the spin and spoil the angle expected after one second.
  body.angularDamping = 0;
  body.setVelocity({2, 0, 0});
  t->scene().activate(ball);
  t.stepSeconds(1, kStep);
  EXPECT_NEAR(ball.transform().position().x, 2, 0.05f);
  body.setVelocity({0, 0, -1});
  // Angular velocity is in degrees per second: one second at 90 turns the ball by 90 degrees
  // around y.
  body.setAngularVelocity({0, 90, 0});
  t.stepSeconds(1, kStep);
  EXPECT_NEAR(ball.transform().position().z, -1, 0.05f);
  EXPECT_NEAR(body.angularVelocity().y, 90, 1);
  EXPECT_NEAR(ball.transform().eulerAngles().y, 90, 2);
}

TEST_F(RigidBodyTest, BodyAddedAtRunTimeTakesTheObjectsColliders) {
  makeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& crate = makeBox("Crate", {0, 3, 0}, {1, 1, 1});
  t.stepSeconds(0.5f, kStep);
  // A collider without a body is fixed, so the crate hangs in the air and the comparison can be
  // exact.
  EXPECT_EQ(crate.transform().position().y, 3);
  RigidBody& body = crate.getOrAddComponent<RigidBody>();
  EXPECT_EQ(&crate.getOrAddComponent<RigidBody>(), &body);
  t.stepSeconds(2, kStep);
  // The floor's top is at -0.5 + 0.5 = 0, so the 1 m crate rests with its centre at 0.5. The 2.5 m
  // drop takes about 0.71 s, leaving time to settle.
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  auto hit = world().raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &crate);
  EXPECT_NEAR(hit->point.y, 1, 0.02f);
}

TEST_F(RigidBodyTest, BodyOfSeveralCollidersTellsWhichWasHit) {
  SceneObject& dumbbell = t->scene().createObject("Dumbbell");
  dumbbell.transform().setPosition({0, 2, 0});
  auto& left = dumbbell.addComponent<BoxCollider>();
  // Centres are local: with the object at y 2, the box sits around (-1, 2, 0) and the sphere
  // around (1, 2, 0).
  left.center = {-1, 0, 0};
  auto& right = dumbbell.addComponent<SphereCollider>();
  right.center = {1, 0, 0};
  addBody(dumbbell, true);
  t.step(1, kStep);
  auto leftHit = world().raycast({-1, 5, 0}, {0, -1, 0});
  auto rightHit = world().raycast({1, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(leftHit && rightHit);
  EXPECT_EQ(leftHit->collider, &left);
  EXPECT_NEAR(leftHit->point.y, 2.5f, 0.02f);
  EXPECT_EQ(rightHit->collider, &right);
  EXPECT_EQ(world().sphereOverlap({1, 2, 0}, 0.1f), (std::vector<Collider*>{&right}));
  // This ray goes down the gap between the shapes. It would hit if the body were treated as one
  // enclosing volume.
  EXPECT_FALSE(world().raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(RigidBodyTest, SecondBodyOnAnObjectIsRefused) {
  SceneObject& crate = makeBox("Crate", {0, 3, 0}, {1, 1, 1});
  crate.addComponent<RigidBody>();
  crate.addComponent<RigidBody>();
  EXPECT_TRUE(t->log().contains("RigidBody on Crate: the object already has a RigidBody; this second one is removed"));
  t.step(1, kStep);
  // The refusal is logged as soon as the second body is added, but the component count is read
  // only after a frame has run.
  EXPECT_EQ(crate.getComponents<RigidBody>().size(), 1u);
  EXPECT_EQ(world().bodyCount(), 1u);
  EXPECT_TRUE(t->steppedPoses().tracks(crate.transform()));  // the refused one took nothing with it
}

TEST_F(RigidBodyTest, FallingBodyIsDrawnBetweenItsLastTwoSteps) {
  SceneObject& ball = makeBall("Ball", {0, 10, 0}, 0.2f);
  addBody(ball);
  int framesBehind = 0;
  for (int frame = 0; frame < 30; ++frame) {
    t.step();  // 60 Hz frames over 50 Hz steps
    const float stepped = ball.transform().position().y;
    const float drawn = t->steppedPoses().offset(ball.transform()).point(ball.transform().position()).y;
    // Speed after the step times its length is the distance last fallen: at 2 m/s, 4 cm. The
    // previous pose lies that much higher, so the drawn height must fall within this band above
    // the stepped one.
    const float lastStepFall = -addBody(ball).velocity().y * kStep;
    EXPECT_GE(drawn, stepped - 1e-4f) << "frame " << frame;
    EXPECT_LE(drawn, stepped + lastStepFall + 1e-3f) << "frame " << frame;
    if (drawn > stepped + 1e-4f) ++framesBehind;
  }
  // The bounds above would also hold if drawing just copied the stepped pose; this count proves
  // that it lags behind in most of the 30 frames.
  EXPECT_GT(framesBehind, 20);
}

TEST_F(RigidBodyTest, TeleportedBodyContinuesFromItsNewPlace) {
  SceneObject& ball = makeBall("Ball", {0, 10, 0}, 0.2f);
  addBody(ball).gravity = false;
  t.step(2, kStep);
  // Written between steps, this must replace the pose held by the simulation, or the next step
  // would put the ball back at its old place.
  ball.transform().setPosition({5, 1, 5});
  t.step(2, kStep);
  EXPECT_EQ(ball.transform().position(), (Vec3{5, 1, 5}));
}

TEST_F(RigidBodyTest, SwitchingToKinematicStopsTheFall) {
  SceneObject& ball = makeBall("Ball", {0, 10, 0}, 0.2f);
  RigidBody& body = addBody(ball);
  t.stepSeconds(0.5f, kStep);
  const float y = ball.transform().position().y;
  EXPECT_LT(y, 10);
  body.kinematic = true;
  t.stepSeconds(0.5f, kStep);
  // Exact, because not even one more step of falling may slip in after the switch.
  EXPECT_EQ(ball.transform().position().y, y);
  body.kinematic = false;
  t.stepSeconds(0.5f, kStep);
  EXPECT_LT(ball.transform().position().y, y);
}

TEST_F(RigidBodyTest, RestingBodySleepsAndWakesOnRequest) {
  makeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& crate = makeBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
  RigidBody& body = addBody(crate);
  t.stepSeconds(4, kStep);
  EXPECT_TRUE(body.sleeping());
  body.wakeUp();
  EXPECT_FALSE(body.sleeping());
}

TEST_F(RigidBodyTest, RemovingTheFloorWakesWhatRestsOnIt) {
  SceneObject& floor = makeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& crate = makeBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
  RigidBody& body = addBody(crate);
  t.stepSeconds(4, kStep);
  ASSERT_TRUE(body.sleeping());
  // A sleeping body is not moved, so the crate would stay in mid-air unless losing its support
  // wakes it. Half a second of fall is about 1.2 m, taking the centre from 0.5 to well below 0.
  floor.setActive(false);
  t.stepSeconds(0.5f, kStep);
  EXPECT_LT(crate.transform().position().y, 0);
}

}  // namespace
