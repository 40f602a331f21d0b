/*
 * Checks which trigger and contact messages reach the two objects of a pair, in what order and at
 * which step. Objects carry a MessageLog that records texts such as "enter:Mover" and, for
 * contacts, the Collision itself. Tests move, switch or destroy something, run steps and compare
 * the log, mostly as a whole list, so a repeated or late message fails too. The trigger tests
 * share a fixed volume and a ball placed through its transform; the contact tests let bodies meet
 * solid boxes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step
using Messages = std::vector<std::string>;

// A fixed trigger volume at the origin and a small kinematic ball that tests carry around.
class TriggerTest : public ::testing::Test {
 protected:
  // The volume spans x from -1 to 1 and y from 0 to 2; the ball starts at x -5, well outside it.
  TriggerTest()
      : volume(makeBox("Volume", {0, 1, 0}, {2, 2, 2}, 0, true)),
        mover(makeBall("Mover", {-5, 1, 0}, 0.25f)),
        volumeLog(volume.addComponent<MessageLog>()),
        moverLog(mover.addComponent<MessageLog>()) {
    // Two colliders without bodies never trigger each other, so the ball needs one to be noticed.
    // Kinematic keeps it where moveTo() puts it.
    addBody(mover, true);
  }

  void moveTo(Vec3 p) { mover.transform().setPosition(p); }
  void stepOnce() { t.step(1, kStep); }
  void clearLogs() {
    volumeLog.clear();
    moverLog.clear();
  }

  // Members are built in declaration order: the engine must exist before the objects are made in
  // its scene, and the objects before the logs added to them.
  TestEngine t;
  SceneObject& volume;
  SceneObject& mover;
  MessageLog& volumeLog;
  MessageLog& moverLog;
};

TEST_F(TriggerTest, EnterStayAndLeaveReachBothObjects) {
  stepOnce();
  EXPECT_TRUE(volumeLog.messages.empty());
  moveTo({0, 1, 0});
  stepOnce();
  stepOnce();
  moveTo({-0.7f, 1, 0});  // still inside, near the edge
  stepOnce();
  // The ball now ends at -1.5 + 0.25 = -1.25, clear of the volume's side at -1. The second step
  // after this shows that the exit is sent once.
  moveTo({-1.5f, 1, 0});
  stepOnce();
  stepOnce();
  EXPECT_EQ(volumeLog.messages, (Messages{"enter:Mover", "stay:Mover", "stay:Mover", "exit:Mover"}));
  EXPECT_EQ(moverLog.messages, (Messages{"enter:Volume", "stay:Volume", "stay:Volume", "exit:Volume"}));
}

TEST_F(TriggerTest, TeleportOutLeavesOnTheNextStep) {
  moveTo({0, 1, 0});
  stepOnce();
  clearLogs();
  moveTo({100, 1, 0});
  stepOnce();
  EXPECT_EQ(volumeLog.messages, (Messages{"exit:Mover"}));
  stepOnce();
  EXPECT_EQ(volumeLog.messages, (Messages{"exit:Mover"}));
}

TEST_F(TriggerTest, TeleportBetweenVolumesLeavesOneAndEntersTheOther) {
  SceneObject& other = makeBox("Other", {10, 1, 0}, {2, 2, 2}, 0, true);
  moveTo({0, 1, 0});
  stepOnce();
  clearLogs();
  moveTo({10, 1, 0});
  stepOnce();
  // Within one step the exit from the old volume comes before the enter into the new one.
  EXPECT_EQ(moverLog.messages, (Messages{"exit:Volume", "enter:Other"}));
  EXPECT_EQ(other.getComponent<BoxCollider>()->objectName(), "Other");
}

TEST_F(TriggerTest, DisablingLeavesAtOnceAndEnablingEntersAgain) {
  moveTo({0, 1, 0});
  stepOnce();
  clearLogs();
  // The exit is delivered inside this call, to both sides and without a step. The step that
  // follows must not send it again.
  mover.getComponent<SphereCollider>()->setEnabled(false);
  EXPECT_EQ(volumeLog.messages, (Messages{"exit:Mover"}));
  EXPECT_EQ(moverLog.messages, (Messages{"exit:Volume"}));
  stepOnce();
  EXPECT_EQ(volumeLog.messages, (Messages{"exit:Mover"}));
  mover.getComponent<SphereCollider>()->setEnabled(true);
  stepOnce();
  // The ball never moved, yet it counts as a new arrival after being enabled: an enter, not a
  // stay.
  EXPECT_EQ(volumeLog.messages, (Messages{"exit:Mover", "enter:Mover"}));
}

TEST_F(TriggerTest, DeactivatingAnObjectLeavesEveryVolume) {
  auto& overlappingLog = makeBox("Overlapping", {0.5f, 1, 0}, {2, 2, 2}, 0, true).addComponent<MessageLog>();
  // The ball covers x from -0.05 to 0.45, inside both the first volume (-1 to 1) and the
  // overlapping one (-0.5 to 1.5).
  moveTo({0.2f, 1, 0});
  stepOnce();
  clearLogs();
  overlappingLog.clear();
  mover.setActive(false);
  EXPECT_EQ(volumeLog.messages, (Messages{"exit:Mover"}));
  EXPECT_EQ(overlappingLog.messages, (Messages{"exit:Mover"}));
  EXPECT_TRUE(moverLog.messages.empty());  // its own components are switched off with it
  stepOnce();
  EXPECT_EQ(volumeLog.messages, (Messages{"exit:Mover"}));
  mover.setActive(true);
  stepOnce();
  EXPECT_EQ(moverLog.messages, (Messages{"enter:Volume", "enter:Overlapping"}));
}

TEST_F(TriggerTest, DestroyedObjectLeaves) {
  moveTo({0, 1, 0});
  stepOnce();
  volumeLog.clear();
  t->scene().destroy(mover);  // goes at the end of the frame
  stepOnce();
  // Destruction waits for the end of the frame, so the ball still takes part in that frame's step
  // and sends a stay before its exit.
  EXPECT_EQ(volumeLog.messages, (Messages{"stay:Mover", "exit:Mover"}));
}

TEST_F(TriggerTest, SolidColliderTurnedIntoATriggerAtTheNextStep) {
  // The curtain stands right on the ball's starting place. While solid it reports nothing, since a
  // fixed collider and a kinematic body make no contact.
  SceneObject& curtain = makeBox("Curtain", {-5, 1, 0}, {0.2f, 2, 2});
  auto& curtainLog = curtain.addComponent<MessageLog>();
  stepOnce();
  EXPECT_EQ(curtainLog.messages, (Messages{}));
  curtain.getComponent<BoxCollider>()->trigger = true;
  stepOnce();
  EXPECT_EQ(curtainLog.messages, (Messages{"enter:Mover"}));
  QueryFilter solids{LayerMask::everything(), TriggerQuery::Ignore};
  // At y 1.6 the ray clears the ball, whose top is at 1.25, but crosses the curtain, which reaches
  // up to 2. Only the curtain can be hit, so the filter decides the result; without a filter,
  // triggers count as hits.
  EXPECT_FALSE(t->system<PhysicsWorld>().raycast({-5, 1.6f, -3}, {0, 0, 1}, 6, solids));  // over the ball
  EXPECT_TRUE(t->system<PhysicsWorld>().raycast({-5, 1.6f, -3}, {0, 0, 1}, 6));
}

// Each field of a fixed box set by code reaches the next step, growing the volume onto the
// ball and back.
TEST_F(TriggerTest, VolumeFieldsSetByCodeTakeEffectAtTheNextStep) {
  // The lambdas capture nothing, so they convert to plain function pointers and fit in a constant
  // table.
  struct Case {
    const char* field;
    void (*reach)(BoxCollider&);
    void (*withdraw)(BoxCollider&);
  };
  // The ball covers x from -2.75 to -2.25. A size of 6 stretches the volume to -3..3, and a centre
  // of -2.5 shifts it to -3.5..-1.5; either way it reaches the ball.
  const Case cases[] = {
      {"size", [](BoxCollider& b) { b.size = {6, 2, 2}; }, [](BoxCollider& b) { b.size = {2, 2, 2}; }},
      {"center", [](BoxCollider& b) { b.center = {-2.5f, 0, 0}; }, [](BoxCollider& b) { b.center = Vec3::zero(); }},
  };
  moveTo({-2.5f, 1, 0});
  auto& box = *volume.getComponent<BoxCollider>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Lets the current state settle before the log is cleared, so each case starts with the ball
    // outside.
    stepOnce();
    volumeLog.clear();
    c.reach(box);
    stepOnce();
    c.withdraw(box);
    stepOnce();
    EXPECT_EQ(volumeLog.messages, (Messages{"enter:Mover", "exit:Mover"}));
  }
}

TEST_F(TriggerTest, FixedCollidersDoNotTriggerEachOther) {
  makeBox("Crate", {0, 1, 0}, {1, 1, 1});
  stepOnce();
  stepOnce();
  EXPECT_TRUE(volumeLog.messages.empty());
}

TEST_F(TriggerTest, FallingBodyPassesThrough) {
  SceneObject& ball = makeBall("Ball", {0, 3, 0}, 0.1f);
  addBody(ball);
  t.stepSeconds(1.5f, kStep);
  // The ball enters after falling 0.9 m and leaves after 3.1 m, at about 0.79 s. Even then it
  // moves only about 0.16 m per step, so it cannot jump over the 2 m volume.
  EXPECT_EQ(volumeLog.count("enter:Ball"), 1);
  EXPECT_EQ(volumeLog.count("exit:Ball"), 1);
}

TEST_F(TriggerTest, AMessageThatDisablesAColliderStopsItsLaterMessages) {
  // Disables the volume as soon as anything enters it.
  struct Slammer : Component {
    // Disables the collider while the enter messages are being delivered. The ball must still get
    // its enter before the exit this causes, and no stay on the following step.
    void onTriggerEnter(Collider&) override { object().getComponent<BoxCollider>()->setEnabled(false); }
  };
  volume.addComponent<Slammer>();
  moveTo({0, 1, 0});
  stepOnce();
  stepOnce();
  EXPECT_EQ(moverLog.messages, (Messages{"enter:Volume", "exit:Volume"}));
}

// A floor and a ball dropped onto it.
class ContactTest : public ::testing::Test {
 protected:
  TestEngine t;
};

TEST_F(ContactTest, LandingReportsTheOtherColliderAndImpactVelocityToBothSides) {
  constexpr float kDrop = 1.25f;
  SceneObject& floor = makeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  // The radius is added to the height so that the ball's underside, not its centre, falls exactly
  // kDrop onto the floor's top at 0.
  SceneObject& ball = makeBall("Ball", {0, 0.25f + kDrop, 0}, 0.25f);
  RigidBody& body = addBody(ball);
  body.mass = 2;
  auto& floorLog = floor.addComponent<MessageLog>();
  auto& ballLog = ball.addComponent<MessageLog>();
  t.stepSeconds(2, kStep);

  // One message in two seconds: the landing is reported, and lying on the floor afterwards adds
  // nothing. The ASSERTs also guard the front() calls below against an empty list.
  ASSERT_EQ(ballLog.messages, (Messages{"contact:Floor"}));
  ASSERT_EQ(floorLog.messages, (Messages{"contact:Ball"}));
  // Speed after a free fall: the square root of 2 * 9.81 * 1.25 is about 4.95 m/s.
  const float impact = std::sqrt(2 * 9.81f * kDrop);
  const Collision& onBall = ballLog.contacts.front();
  EXPECT_EQ(onBall.collider, floor.getComponent<BoxCollider>());
  EXPECT_EQ(onBall.body, nullptr);
  // Relative velocity is the receiver's own minus the other's: -4.95 for the ball, +4.95 for the
  // floor. The tolerance is one and a half steps of gravity, about 0.29 m/s, since the landing
  // falls somewhere within a step.
  EXPECT_NEAR(onBall.relativeVelocity.y, -impact, 9.81f * kStep * 1.5f);
  ASSERT_FALSE(onBall.contacts.empty());
  // The normal points towards the receiver, so it is up for the ball and down for the floor.
  EXPECT_NEAR(onBall.contacts.front().normal.y, 1, 0.05f);
  const Collision& onFloor = floorLog.contacts.front();
  EXPECT_EQ(onFloor.collider, ball.getComponent<SphereCollider>());
  EXPECT_EQ(onFloor.body, &body);
  EXPECT_NEAR(onFloor.relativeVelocity.y, impact, 9.81f * kStep * 1.5f);
  EXPECT_NEAR(onFloor.contacts.front().normal.y, -1, 0.05f);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
}

TEST_F(ContactTest, KinematicAndFixedNeverContact) {
  SceneObject& floor = makeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& lift = makeBox("Lift", {0, 0.5f, 0}, {1, 1, 1});
  addBody(lift, true);
  auto& floorLog = floor.addComponent<MessageLog>();
  t.stepSeconds(0.5f, kStep);
  EXPECT_TRUE(floorLog.messages.empty());
}

TEST_F(ContactTest, MovingKinematicBodyGivesItsVelocity) {
  makeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& crate = makeBox("Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  addBody(crate);
  SceneObject& pusher = makeBox("Pusher", {-3, 0.5f, 0}, {0.5f, 1, 2});
  addBody(pusher, true);
  auto& crateLog = crate.addComponent<MessageLog>();
  // Lets the crate settle on the floor first, so that its floor contact is cleared from the log
  // before the push.
  t.stepSeconds(0.3f, kStep);
  crateLog.clear();
  constexpr float kSpeed = 2;
  // The faces are 2.5 m apart and close by 0.04 m a step, so contact comes after about 63 steps;
  // the limit only stops a failing test from running on.
  for (int i = 0; i < 100 && crateLog.count("contact:Pusher") == 0; ++i) {
    // No velocity is ever set on the pusher. It has to be derived from the movement: 0.04 m in
    // 0.02 s is 2 m/s, which the resting crate sees as -2.
    pusher.transform().translate({kSpeed * kStep, 0, 0});
    t.step(1, kStep);
  }
  ASSERT_EQ(crateLog.count("contact:Pusher"), 1);
  EXPECT_NEAR(crateLog.contacts.back().relativeVelocity.x, -kSpeed, 0.1f);
  for (int i = 0; i < 10; ++i) {
    pusher.transform().translate({kSpeed * kStep, 0, 0});
    t.step(1, kStep);
  }
  EXPECT_GT(crate.transform().position().x, 0.1f);
}

}  // namespace
