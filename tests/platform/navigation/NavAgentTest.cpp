/*
 * Steers an agent over a small walled floor and checks the paths, distances and resting places
 * that come out, then checks how colliders and level data shape the mesh itself. The fixture
 * builds the scene once per test, and most agent tests set a destination, advance the engine by
 * frames and compare the position with worked-out geometry. Agent state is read between frames, so
 * the order of destination, step and check matters. The later tests create their own engine
 * because each needs a different scene or a level loaded from text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../physics/PhysicsScene.h"
#include "platform/data/LevelManager.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavigationWorld.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

Vec3 horizontal(Vec3 v) { return {v.x, 0, v.z}; }

// `centre` is the middle of the top surface, not of the box. With a height of 1 and a centre at y
// = 0 the box is placed at y = -0.5, so agents walk at y = 0.
SceneObject& makeFloor(const std::string& name, Vec3 centre, Vec3 size) {
  SceneObject& floor = makeBox(name, centre - Vec3{0, size.y / 2, 0}, size);
  floor.getComponent<BoxCollider>()->navigation = NavigationRole::Walkable;
  return floor;
}

// A 20 x 20 floor split by a wall along x = 0 that leaves a gap only at z > 6, and an agent
// on the left half.
class NavAgentTest : public ::testing::Test {
 protected:
  NavAgentTest() {
    makeFloor("Floor", {0, 0, 0}, {20, 1, 20});
    // Centred at z = -2 and 16 long, the wall runs from z = -10 to z = 6. The floor ends at z =
    // 10, which leaves a 4 m gap.
    makeBox("Wall", {0, 1.5f, -2}, {0.5f, 3, 16});
    agentObject = &t->scene().createObject("Walker");
    agentObject->transform().setPosition(kStart);
    agent = &agentObject->addComponent<NavAgent>();
  }
  NavigationWorld& world() { return t->system<NavigationWorld>(); }
  Vec3 position() const { return agentObject->transform().position(); }
  // Frames until the agent has come to rest, at most `seconds`.
  void walk(float seconds) {
    const int frames = static_cast<int>(seconds / TestEngine::kFrame);
    for (int i = 0; i < frames; ++i) {
      t.step();
      // The trail keeps growing over repeated calls, one position per frame, so a test can check
      // the whole route and not just its end.
      trail.push_back(position());
      if (agent->hasPath() && agent->velocity().length() < 1e-4f &&
          agent->remainingDistance() <= agent->stoppingDistance + 0.05f)
        break;
    }
  }

  static constexpr Vec3 kStart{-5, 0, 0};
  static constexpr Vec3 kGoal{5, 0, 0};
  TestEngine t;
  SceneObject* agentObject = nullptr;
  NavAgent* agent = nullptr;
  std::vector<Vec3> trail;
};

TEST_F(NavAgentTest, FollowsAPathAroundWallsToItsStoppingDistance) {
  agent->stoppingDistance = 0.5f;
  ASSERT_TRUE(agent->setDestination(kGoal));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->pathStatus(), PathStatus::Complete);
  // The straight line is 10 m. Going by the wall's end at (0, 6) takes two legs of sqrt(25 + 36) =
  // 7.8 m, about 15.6 m in all, so 14 separates the two routes.
  EXPECT_GT(agent->remainingDistance(), 14);  // round the end of the wall, not through it
  walk(15);
  EXPECT_LE(distance(horizontal(position()), horizontal(kGoal)), 0.5f + 0.05f);
  EXPECT_GE(distance(horizontal(position()), horizontal(kGoal)), 0.5f - 0.05f);
  EXPECT_NEAR(agent->velocity().length(), 0, 1e-3f);
  // The band of 0.5 either side of x = 0 is wider than the wall's half thickness of 0.25, so any
  // frame spent crossing has to lie near or beyond the wall's end at z = 6.
  for (Vec3 p : trail)
    if (std::fabs(p.x) < 0.5f) {
      EXPECT_GT(p.z, 5.5f) << "crossed the wall at z " << p.z;
    }
  EXPECT_NEAR(position().y, 0, 0.15f);
}

TEST_F(NavAgentTest, AcceleratesToItsSpeedAndFacesWhereItGoes) {
  agent->speed = 2;
  agent->acceleration = 4;
  agent->angularSpeed = 720;
  // Start and goal share x = -5, so the path is a straight 16 m run clear of the wall and no
  // corner disturbs the speed readings.
  agentObject->transform().setPosition({-5, 0, -8});
  ASSERT_TRUE(agent->setDestination({-5, 0, 8}));
  t.stepSeconds(0.25f);
  // From rest, 4 m/s² over 0.25 s gives 1 m/s. After 1.25 s it would give 5, so the later reading
  // of 2 shows the cap. Only about 2 m are covered by then, too few for braking at the goal to
  // matter.
  EXPECT_NEAR(agent->velocity().length(), 1, 0.1f);
  t.stepSeconds(1);
  EXPECT_NEAR(agent->velocity().length(), 2, 0.05f);
  EXPECT_NEAR(agent->velocity().z, 2, 0.05f);
  EXPECT_NEAR(agentObject->transform().forward().z, 1, 0.01f);
}

TEST_F(NavAgentTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
  // The island spans x = 12 to 16, leaving 2 m without ground. The rebuild that follows brings it
  // into the mesh, so the goal is on walkable ground that no path reaches.
  makeFloor("Island", {14, 0, 0}, {4, 1, 4});  // across a gap from the floor's edge at x = 10
  world().rebuild();
  // A partial path still counts as success. The agent's destination becomes the end of what it can
  // reach, which is why the remaining distance can fall to zero on the near side.
  ASSERT_TRUE(agent->setDestination({14, 0, 0}));
  EXPECT_EQ(agent->pathStatus(), PathStatus::Partial);
  EXPECT_LT(agent->destination().x, 10);
  walk(20);
  EXPECT_LT(position().x, 10);
  EXPECT_GT(position().x, 8.5f);
  EXPECT_NEAR(agent->remainingDistance(), 0, 0.05f);
}

TEST_F(NavAgentTest, DestinationFarFromTheMeshIsRefused) {
  EXPECT_FALSE(agent->setDestination({500, 0, 0}));
  EXPECT_FALSE(agent->hasPath());
  // A refused destination leaves no path, and the distance then reads 0 and not infinity. Callers
  // have to ask hasPath() to tell this from having arrived.
  EXPECT_EQ(agent->remainingDistance(), 0);
  t.step(10);
  EXPECT_EQ(position(), kStart);
}

TEST_F(NavAgentTest, DestinationOffTheMeshGoesToItsNearestPoint) {
  ASSERT_TRUE(agent->setDestination({0, 1.5f, -4}));  // inside the wall
  EXPECT_EQ(agent->pathStatus(), PathStatus::Complete);
  EXPECT_LT(distance(agent->destination(), {0, 0, -4}), 1.2f);
  // The wall's faces are at x = -0.25 and 0.25, so the chosen point must be outside it, on either
  // side.
  EXPECT_GT(std::fabs(agent->destination().x), 0.25f);
}

TEST_F(NavAgentTest, DisabledAgentLeavesItsObjectAndStartsFromWhereItWasPut) {
  ASSERT_TRUE(agent->setDestination(kGoal));
  t.stepSeconds(0.5f);
  agent->setEnabled(false);
  // The exact comparison after another half second shows that a disabled agent does not write to
  // its object's transform at all, not even to coast to a halt.
  const Vec3 held = position();
  t.stepSeconds(0.5f);
  EXPECT_EQ(position(), held);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->setDestination(kGoal));
  // The object is moved to the other side of the wall while the agent is off. A distance of 4,
  // from z = -8 to z = -4, then proves that planning starts here and not from the place where the
  // agent was disabled.
  agentObject->transform().setPosition({5, 0, -8});
  agent->setEnabled(true);
  ASSERT_TRUE(agent->setDestination({5, 0, -4}));
  EXPECT_NEAR(agent->remainingDistance(), 4, 0.3f);
  walk(5);
  EXPECT_LT(distance(horizontal(position()), Vec3{5, 0, -4}), 0.1f);
}

TEST_F(NavAgentTest, StoppedAgentBrakesAndHoldsItsPath) {
  ASSERT_TRUE(agent->setDestination(kGoal));
  t.stepSeconds(1);
  agent->stopped = true;
  // This second is for braking. The position is sampled only afterwards, so the exact comparison
  // below tests holding still and not slowing down.
  t.stepSeconds(1);
  const Vec3 held = position();
  t.stepSeconds(0.5f);
  EXPECT_EQ(position(), held);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 1);
  agent->stopped = false;
  walk(15);
  EXPECT_LT(distance(horizontal(position()), horizontal(kGoal)), 0.05f);
}

TEST_F(NavAgentTest, RebuildLeavesPathsPendingUntilTheAgentsNextMove) {
  ASSERT_TRUE(agent->setDestination(kGoal));
  // The rebuild makes the current path stale but keeps the destination. Until the next frame plans
  // again the distance is infinite, so code waiting for a small distance does not mistake the
  // agent for arrived.
  world().rebuild();
  EXPECT_TRUE(agent->pathPending());
  EXPECT_EQ(agent->remainingDistance(), std::numeric_limits<float>::infinity());
  t.step();
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 14);
}

TEST_F(NavAgentTest, WarpPutsTheAgentOnTheMesh) {
  // The target is 3 m above the floor, and the agent is set down on the mesh below it with x kept.
  EXPECT_TRUE(agent->warp({6, 3, 6}));
  EXPECT_NEAR(position().x, 6, 0.01f);
  EXPECT_NEAR(position().y, 0, 0.15f);
  EXPECT_FALSE(agent->warp({500, 0, 0}));
}

TEST_F(NavAgentTest, PathQueriesOnTheWorld) {
  const NavPath path = world().findPath(kStart, kGoal);
  EXPECT_EQ(path.status, PathStatus::Complete);
  // Start, goal and at least one bend at the wall's end make three corners; two would mean a line
  // straight through the wall.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, kStart.x, 0.01f);
  EXPECT_NEAR(path.corners.back().x, kGoal.x, 0.01f);
  EXPECT_GT(path.length(), 14);
  auto nearest = world().nearestPoint({3, 2, 3});
  ASSERT_TRUE(nearest);
  EXPECT_NEAR(nearest->y, 0, 0.15f);
  EXPECT_FALSE(world().nearestPoint({500, 0, 0}));
}

// Two rooms either side of a wall along x = 0 whose doorway (|z| < 1) is closed by a door
// collider; what the door is decides whether the way through the doorway is open.
struct DoorCase {
  const char* name;
  // Runs after the door box exists and turns it into the kind of door under test. A plain function
  // pointer is enough because the lambdas capture nothing, which is why they reach the scene
  // through engine().
  void (*make)(SceneObject& door);
  bool passes;
};

TEST(NavigationRoleTest, MovableAndIgnoredCollidersLeaveTheDoorwayOpen) {
  const DoorCase cases[] = {
      {"kinematic body", [](SceneObject& door) { addBody(door, true); }, true},
      {"dynamic body", [](SceneObject& door) { addBody(door).gravity = false; }, true},
      {"body on the hinge above",
       [](SceneObject& door) {
         SceneObject& hinge = engine().scene().createObject("Hinge");
         addBody(hinge, true);
         door.transform().setParent(&hinge.transform());
       },
       true},
      {"ignored", [](SceneObject& door) { door.getComponent<BoxCollider>()->navigation = NavigationRole::Ignored; },
       true},
      {"obstacle", [](SceneObject&) {}, false},
  };
  for (const DoorCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine t;
    makeFloor("Floor", {0, 0, 0}, {16, 1, 8});
    // The two pieces cover z = -4 to -1 and z = 1 to 4, the full width of the floor outside the
    // doorway, so there is no other way round.
    for (float side : {-1.0f, 1.0f})
      makeBox("Wall", {0, 1.5f, side * 2.5f}, {0.3f, 3, 3}).getComponent<BoxCollider>()->navigation =
          NavigationRole::Obstacle;
    c.make(makeBox("Door", {0, 1.25f, 0}, {0.2f, 2.5f, 2}));
    NavigationWorld& world = t->system<NavigationWorld>();
    ASSERT_TRUE(world.rebuild());
    const NavPath path = world.findPath({-5, 0, 0}, {5, 0, 0});
    if (c.passes) {
      EXPECT_EQ(path.status, PathStatus::Complete);
      // The direct distance is 10 m, and 0.5 m is allowed for small deviations.
      EXPECT_LT(path.length(), 10.5f);  // straight through the doorway
    } else {
      EXPECT_EQ(path.status, PathStatus::Partial);
      EXPECT_LT(path.corners.back().x, 0);
    }
  }
}

TEST(NavMeshLevelTest, BuiltWhenTheLevelLoadsFromItsWalkableColliders) {
  TestEngine t;
  t.writeLevelList({"Yard"});
  t.writeData("levels/Yard.json", R"({"objects": [
    {"name": "Settings", "components": [{"type": "NavMeshSettings", "agentRadius": 0.3, "agentHeight": 1.8}]},
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [12, 1, 12], "navigation": "Walkable"}]},
    {"name": "Crate", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]},
    {"name": "Dog", "position": [-4, 0, 0], "components": [{"type": "NavAgent", "speed": 2, "stoppingDistance": 0.2}]}
  ]})");
  ASSERT_TRUE(t->levels().readBuildList());
  ASSERT_TRUE(t->levels().load("Yard"));
  NavigationWorld& world = t->system<NavigationWorld>();
  // No rebuild is requested here; loading the level has to produce the mesh.
  ASSERT_TRUE(world.hasMesh());
  EXPECT_EQ(world.mesh()->parameters().agentRadius, 0.3f);
  // The crate only blocks: the mesh keeps an agent's radius off it and does not cover it.
  for (Vec3 probe : {Vec3{0, 1, 0}, Vec3{0, 0, 0}, Vec3{0.9f, 0, 0.9f}}) {
    auto nearest = world.nearestPoint(probe, {0.5f, 0.5f, 0.5f});
    if (!nearest) continue;
    EXPECT_LT(nearest->y, 0.5f);
    EXPECT_GE(std::max(std::fabs(nearest->x), std::fabs(nearest->z)), 1 + 0.3f - 0.16f);
  }
  NavAgent* dog = t->scene().find("Dog")->getComponent<NavAgent>();
  ASSERT_TRUE(dog->setDestination({4, 0, 0}));
  // The crate lies across the straight 8 m line, so a longer distance shows that the path bends
  // round it.
  EXPECT_GT(dog->remainingDistance(), 8.2f);
}

TEST(NavMeshLevelTest, LevelWithoutWalkableGroundLogsWhy) {
  TestEngine t;
  t.writeLevelList({"Void"});
  t.writeData("levels/Void.json", R"({"objects": [
    {"name": "Settings", "components": [{"type": "NavMeshSettings"}]},
    {"name": "Rock", "components": [{"type": "BoxCollider"}]}
  ]})");
  ASSERT_TRUE(t->levels().readBuildList());
  ASSERT_TRUE(t->levels().load("Void"));
  EXPECT_FALSE(t->system<NavigationWorld>().hasMesh());
  EXPECT_TRUE(
      t->log().contains("No navigation mesh in level \"Void\": nothing in the level is walkable for the agents' size"));
}

}  // namespace
