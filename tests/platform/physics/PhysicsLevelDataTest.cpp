/*
 * Loads levels written as text and checks that the values reach the physics components and that
 * the physics world knows of them. A helper wraps object descriptions in a complete level, writes
 * it and loads it, and the tests then look objects up by name. One test covers a level that loads;
 * the other covers a bad value that must stop the load and be explained in the log.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/data/LevelManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/MeshCollider.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

// `objects` is the inside of a JSON array, so several objects must be separated by commas. The
// build list is written and read before the level is loaded by name, and a failure in either read
// gives false.
bool loadLevel(TestEngine& t, const std::string& objects) {
  t.writeLevelList({"Physics"});
  t.writeData("levels/Physics.json", R"({"objects": [)" + objects + "]}");
  return t->levels().readBuildList() && t->levels().load("Physics");
}

TEST(PhysicsLevelDataTest, LevelDataSetsEveryPhysicsComponent) {
  TestEngine t;
  ASSERT_TRUE(loadLevel(t, R"(
    {"name": "Door", "layer": 3, "components": [
      {"type": "BoxCollider", "size": [1, 2, 0.1], "center": [0, 1, 0], "navigation": "Walkable"},
      {"type": "RigidBody", "mass": 20, "kinematic": true, "gravity": false, "linearDamping": 0.5, "angularDamping": 0.2}]},
    {"name": "Zone", "components": [{"type": "SphereCollider", "radius": 3, "trigger": true}]},
    {"name": "Pipe", "components": [{"type": "CapsuleCollider", "radius": 0.1, "height": 4, "axis": "X"}]},
    {"name": "Ramp", "components": [{"type": "MeshShape", "shape": "Plane", "size": [2, 0, 2]}, {"type": "MeshCollider"}]},
    {"name": "Player", "components": [{"type": "CharacterCapsule", "height": 1.8, "radius": 0.4, "center": [0, 0.9, 0],
      "slopeLimit": 50, "stepOffset": 0.25, "skinWidth": 0.05}]}
  )"));
  Scene& scene = t->scene();
  auto* door = scene.find("Door")->getComponent<BoxCollider>();
  EXPECT_EQ(door->size, (Vec3{1, 2, 0.1f}));
  EXPECT_EQ(door->center, (Vec3{0, 1, 0}));
  EXPECT_EQ(door->navigation, NavigationRole::Walkable);
  // The layer is given on the object, and the collider reports its object's.
  EXPECT_EQ(door->layer(), 3);
  auto* body = scene.find("Door")->getComponent<RigidBody>();
  EXPECT_EQ(body->mass, 20);
  EXPECT_TRUE(body->kinematic);
  EXPECT_FALSE(body->gravity);
  EXPECT_EQ(body->linearDamping, 0.5f);
  EXPECT_EQ(body->angularDamping, 0.2f);
  // The body is listed after the collider in the data, and the two must still be connected once
  // the load is done.
  EXPECT_EQ(door->attachedBody(), body);
  auto* zone = scene.find("Zone")->getComponent<SphereCollider>();
  EXPECT_EQ(zone->radius, 3);
  EXPECT_TRUE(zone->trigger);
  auto* pipe = scene.find("Pipe")->getComponent<CapsuleCollider>();
  EXPECT_EQ(pipe->axis, Axis::X);
  // Height runs along the chosen axis, so X gives 4 m in x. Across it the size is twice the
  // radius, 0.2.
  EXPECT_NEAR(pipe->bounds().size().x, 4, 1e-4f);
  EXPECT_NEAR(pipe->bounds().size().y, 0.2f, 1e-4f);
  EXPECT_TRUE(scene.find("Ramp")->getComponent<MeshCollider>());
  auto* capsule = scene.find("Player")->getComponent<CharacterCapsule>();
  EXPECT_EQ(capsule->height, 1.8f);
  EXPECT_EQ(capsule->radius, 0.4f);
  EXPECT_EQ(capsule->center, (Vec3{0, 0.9f, 0}));
  EXPECT_EQ(capsule->slopeLimit, 50);
  EXPECT_EQ(capsule->stepOffset, 0.25f);
  EXPECT_EQ(capsule->skinWidth, 0.05f);
  // Door, Zone, Pipe, Ramp and Player supply one collider each, so the character capsule counts as
  // a collider. It does not count as a body; the door has the only one.
  EXPECT_EQ(t->system<PhysicsWorld>().colliderCount(), 5u);
  EXPECT_EQ(t->system<PhysicsWorld>().bodyCount(), 1u);
}

TEST(PhysicsLevelDataTest, UnknownCapsuleAxisIsALoadError) {
  TestEngine t;
  EXPECT_FALSE(loadLevel(t, R"({"name": "Pipe", "components": [{"type": "CapsuleCollider", "axis": "W"}]})"));
  // The message names the object, the field, the accepted values and the one given, so a level can
  // be corrected from the log alone.
  EXPECT_TRUE(
      t->log().contains("object \"Pipe\", field \"CapsuleCollider.axis\": expected one of Axis (X, Y, Z), got \"W\""));
}

}  // namespace
