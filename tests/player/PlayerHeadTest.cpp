/*
 * Drives a player body through physics and key input to check using objects, being disabled,
 * jumping and climbing. A small scene of box colliders is built in code, keys are fed to the
 * shared input, and the engine is stepped so that components react before the results are read.
 * The ladder tests reuse the same body inside a trigger volume, where the climbing component takes
 * over from the walking controller. The last test builds its own scene around a ladder template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "classic/interactions/Interactive.h"
#include "platform/core/Scene.h"
#include "platform/data/LevelLoader.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "player/Climbing.h"
#include "player/FP_Controller.h"
#include "player/PlayerHead.h"
#include "player/onClimbInteraction.h"
#include "support/PlayerBody.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// The classic body on a wide floor with its head 1.6 above the feet, looking along +z.
class PlayerHeadTest : public ::testing::Test {
 protected:
  // The position is the box's centre, so the floor at y -0.1 with height 0.2 has its top at
  // exactly 0.
  SceneObject& box(const std::string& name, Vec3 centre, Vec3 size, bool trigger = false) {
    SceneObject& o = t->scene().createObject(name);
    o.transform().setPosition(centre);
    auto& collider = o.addComponent<BoxCollider>();
    collider.size = size;
    collider.trigger = trigger;
    return o;
  }
  // A door across the line of sight, `distance` ahead of the head.
  Interactive& door(float distance) {
    // Spans y 0.75 to 2.75, which covers the eye height of 1.6 above the feet. The near face is
    // 0.05 closer than the given distance.
    SceneObject& o = box("Door", {0, 1.75f, distance}, {1, 2, 0.1f});
    auto& interactive = o.addComponent<Interactive>();
    interactive.MethodUse = MethodUseEnum::ActiveObj;
    return interactive;
  }
  // Press and release are fed before separate steps, so the head sees them in different frames
  // even when held is 0.
  void tapUseKey(float held = 0) {
    in.feedKey(Key::E, true);
    t.step();
    t.stepSeconds(held);
    in.feedKey(Key::E, false);
    t.step();
  }
  Vec3 position() const { return body.transform().position(); }

  // Members are built in the order they are declared: the engine must come first because the
  // boxes, body and head below are created in its scene.
  TestEngine t;
  Input& in = Input::current();
  SceneObject& floor = box("Floor", {0, -0.1f, 0}, {60, 0.2f, 60});
  SceneObject& body = [&]() -> SceneObject& {
    SceneObject& p = testing_support::playerBody(t->scene(), {0, 0.15f, 0});
    p.addComponent<FP_Controller>();
    p.addComponent<Climbing>();
    return p;
  }();
  SceneObject& headObject = [&]() -> SceneObject& {
    SceneObject& h = t->scene().createObject("Head", &body);
    h.transform().setLocalPosition({0, 1.6f, 0});
    return h;
  }();
  PlayerHead& head = headObject.addComponent<PlayerHead>();
  // Looked up on the body, so these references must stay below the member that adds both
  // components.
  FP_Controller& controller = *body.getComponent<FP_Controller>();
  Climbing& climbing = *body.getComponent<Climbing>();

  // The body starts 0.15 above the floor; ten steps let it settle before a test begins.
  void SetUp() override { t.step(10); }
};

TEST_F(PlayerHeadTest, TheUseKeyUsesWhatIsAimedAtWithinReachOnAShortTap) {
  struct Case {
    const char* name;
    float distance;
    float held;
    bool mayUse;
    int layer;
    bool trigger;
    bool used;
  };
  // The first case is the one that succeeds, and the others change one condition each. Reach
  // therefore ends somewhere between the door faces at about 1.45 and 2.45 units.
  const Case cases[] = {
      {"a tap at 1.5 units", 1.5f, 0, true, 0, false, true},
      {"a tap at 2.5 units", 2.5f, 0, true, 0, false, false},
      {"held half a second", 1.5f, 0.5f, true, 0, false, false},
      {"while using objects is forbidden", 1.5f, 0, false, 0, false, false},
      {"on the layer the ray passes through", 1.5f, 0, true, PlayerHead::kIgnoredLayer, false, false},
      {"a trigger volume", 1.5f, 0, true, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Interactive& target = door(c.distance);
    target.object().layer = c.layer;
    target.object().getComponent<BoxCollider>()->trigger = c.trigger;
    // Set again for each case, so the forbidden one does not carry over to the next.
    head.SetCanUseInteractive(c.mayUse);
    t.step();
    tapUseKey(c.held);
    EXPECT_EQ(target.Used, c.used);
    // The old door has to go before the next case, or it would stand in front of the new one.
    t->scene().destroy(target.object());
    t.step();
  }
}

TEST_F(PlayerHeadTest, AReleaseAimedElsewhereOrAtADestroyedObjectUsesNothing) {
  in.feedKey(Key::E, false);  // a release with no press before it
  t.step();
  Interactive& target = door(1.5f);
  t.step();
  in.feedKey(Key::E, true);
  t.step();
  t->scene().destroy(target.object());  // gone while the key is held
  t.step();
  in.feedKey(Key::E, false);
  t.step();
  EXPECT_FALSE(head.IsPressed);

  Interactive& other = door(1.5f);
  t.step();
  in.feedKey(Key::E, true);
  t.step();
  // The head is a child of the body and turns with it. The press was aimed at the door but the
  // release is not, so both ends of the tap must agree.
  body.transform().setEulerAngles({0, 90, 0});  // turned away before letting go
  in.feedKey(Key::E, false);
  t.step();
  EXPECT_FALSE(other.Used);
}

TEST_F(PlayerHeadTest, ADisabledPlayerNeitherMovesNorUses) {
  Interactive& target = door(1.5f);
  head.DisablePlayer(true);
  EXPECT_FALSE(controller.canControl);
  EXPECT_TRUE(PlayerHead::playerDisabled());
  tapUseKey();
  EXPECT_FALSE(target.Used);
  head.DisablePlayer(false);
  EXPECT_TRUE(controller.canControl);
  tapUseKey();
  EXPECT_TRUE(target.Used);
}

TEST_F(PlayerHeadTest, DisablingThePlayerInAJumpHoldsTheBodyInTheAir) {
  in.feedKey(Key::Space, true);
  t.stepSeconds(0.2f);
  in.feedKey(Key::Space, false);
  head.DisablePlayer(true);
  t.step();
  // Read after a step with the player disabled. The exact comparison below then shows that neither
  // the rest of the jump nor gravity moves the body.
  const float held = position().y;
  EXPECT_GT(held, 0.5f);
  t.stepSeconds(0.5f);
  EXPECT_EQ(position().y, held);
  head.DisablePlayer(false);
  t.stepSeconds(1.5f);
  EXPECT_LT(position().y, 0.2f);
}

TEST_F(PlayerHeadTest, ASecondHeadIsLoggedAndTheFirstClearsWhenDestroyed) {
  t->log().clear();
  t->scene().createObject("Other head").addComponent<PlayerHead>();
  ASSERT_FALSE(t->log().lines().empty());
  EXPECT_EQ(t->log().lines().front().text, "More than one PlayerHead");
  EXPECT_EQ(PlayerHead::instance, &head);
  // The second head is still in the scene here, yet the instance becomes null: it is not handed on
  // to the survivor.
  t->scene().destroy(headObject);
  t.step();
  EXPECT_EQ(PlayerHead::instance, nullptr);
}

// A ladder volume around the body: climbing replaces walking.
class ClimbingTest : public PlayerHeadTest {
 protected:
  // Replaces the base set-up, so the ladder's component is in place before the first step and the
  // body is climbing from the start.
  void SetUp() override {
    ladder.addComponent<onClimbInteraction>();
    t.step(10);
  }
  // Velocity over a short window once the axis has eased in.
  Vec3 velocityWhileHolding(Key key) {
    in.feedKey(key, true);
    // Measuring starts after 0.6 seconds, when the speed is steady. The same wait after the
    // release lets the axis ease back to zero, so the next measurement starts from rest.
    t.stepSeconds(0.6f);
    const Vec3 from = position();
    t.stepSeconds(0.3f);
    const Vec3 v = (position() - from) / 0.3f;
    in.feedKey(key, false);
    t.stepSeconds(0.6f);
    return v;
  }
  // Reaches from -5 to 5 in x, -2 to 18 in y and -15 to 15 in z, enough for the climbs below to
  // stay inside.
  SceneObject& ladder = box("Ladder", {0, 8, 0}, {10, 20, 30}, true);
};

TEST_F(ClimbingTest, ForwardClimbsUpAndForwardBackDownAndBackAtHalfAndLettingGoHolds) {
  EXPECT_TRUE(climbing.isClimbing);
  EXPECT_FALSE(controller.enabled());
  const Vec3 up = velocityWhileHolding(Key::W);
  EXPECT_NEAR(up.y, 5, 0.1f);
  EXPECT_NEAR(up.z, 5, 0.1f);
  const Vec3 held = position();
  t.stepSeconds(0.5f);
  EXPECT_NEAR(distance(position(), held), 0, 1e-3f);  // no gravity on a ladder
  const Vec3 down = velocityWhileHolding(Key::S);
  EXPECT_NEAR(down.y, -5, 0.1f);
  // Climbing down keeps the full vertical speed of 5, but the backward part is halved to 2.5.
  EXPECT_NEAR(down.z, -2.5f, 0.1f);
}

TEST_F(ClimbingTest, SteppingOutOfTheVolumeReturnsWalkingAndGravity) {
  velocityWhileHolding(Key::W);
  const float high = position().y;
  ASSERT_GT(high, 3);
  // x 20 is well outside the ladder's edge at 5 but still above the floor, which reaches 30.
  body.transform().setPosition({20, high, 0});  // beside the ladder, in the air
  t.stepSeconds(0.1f);
  EXPECT_FALSE(climbing.isClimbing);
  EXPECT_TRUE(controller.enabled());
  t.stepSeconds(0.5f);
  EXPECT_LT(position().y, high - 0.5f);
}

TEST_F(ClimbingTest, ADisabledPlayerDoesNotClimb) {
  head.DisablePlayer(true);
  in.feedKey(Key::W, true);
  const Vec3 from = position();
  t.stepSeconds(0.8f);
  EXPECT_NEAR(distance(position(), from), 0, 1e-3f);
}

// The house's ladder template: walking into it from the front climbs to its top.
TEST(LadderTemplateTest, TheHouseLadderIsClimbedByWalkingIntoIt) {
  TestEngine t(true);
  Input& in = Input::current();
  SceneObject& floor = t->scene().createObject("Floor");
  floor.transform().setPosition({0, -0.1f, 0});
  floor.addComponent<BoxCollider>().size = {20, 0.2f, 20};
  ASSERT_NE(spawnTemplate("House/Ladder", Vec3{0, 0, 2}, Quat{}), nullptr);
  SceneObject& body = testing_support::playerBody(t->scene(), {0, 0.15f, 0});
  body.addComponent<FP_Controller>();
  Climbing& climbing = body.addComponent<Climbing>();
  t.step(10);
  in.feedKey(Key::W, true);
  float highest = 0;
  // The peak is recorded on each frame because the body may come down again once it has left the
  // ladder.
  for (int frame = 0; frame < 240; ++frame) {
    t.step();
    highest = std::max(highest, body.transform().position().y);
  }
  EXPECT_GT(highest, 2.0f);
  EXPECT_FALSE(climbing.isClimbing);  // over the top and off the ladder again
}

}  // namespace
