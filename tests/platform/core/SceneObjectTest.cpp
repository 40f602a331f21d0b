/*
 * Checks the scene graph: how poses combine between parent and child, how objects and components
 * are looked up, and when they disappear. Each test builds a small hierarchy in a fresh engine's
 * scene. Searches of the scene and of children skip inactive branches by default, and being
 * inactive passes down from a parent. Destroying a component takes effect at the end of the frame,
 * while the level change removes its objects at once.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct Marker : Component {};
// Derives from Marker so that searches for the base type can be seen to match it.
struct SpecialMarker : Marker {};

class SceneObjectTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  // Bound to `t`, so it has to be declared after it.
  Scene& scene = t->scene();
};

TEST_F(SceneObjectTest, WorldPoseComposesThroughTheHierarchy) {
  SceneObject& parent = scene.createObject("Parent");
  SceneObject& child = scene.createObject("Child", &parent);
  parent.transform().setPosition({1, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  child.transform().setLocalPosition({0, 0, 1});
  // Scale makes the offset (0, 0, 2), the 90 degree turn makes it (2, 0, 0), and the parent's
  // position brings it to (3, 0, 0).
  expectNear(child.transform().position(), {3, 0, 0});
  expectNear(child.transform().forward(), {1, 0, 0});
  expectNear(child.transform().inverseTransformPoint({3, 0, 0}), {0, 0, 0});
  // Directions take the rotation but not the scale of 2.
  expectNear(parent.transform().transformDirection({0, 0, 1}), {1, 0, 0});

  child.transform().setParent(nullptr);  // the world pose stays
  expectNear(child.transform().position(), {3, 0, 0});
  expectNear(child.transform().lossyScale(), {2, 2, 2});
  EXPECT_EQ(parent.transform().childCount(), 0u);
}

TEST_F(SceneObjectTest, EulerAnglesRoundTripAndLookAt) {
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{80, 200, 5}, Vec3{0, 359, 0}, Vec3{300, 45, 170}}) {
    Quat q = Quat::euler(e);
    Quat back = Quat::euler(q.eulerAngles());
    // Rotations are compared, not angles, since different Euler angles can describe the same
    // rotation: an x of 300 is also -60.
    EXPECT_LT(angleBetween(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
  }
  SceneObject& o = scene.createObject("Eye");
  o.transform().lookAt({0, 0, -5});
  expectNear(o.transform().forward(), {0, 0, -1});
  expectNear(o.transform().up(), {0, 1, 0});
}

TEST_F(SceneObjectTest, ParentCannotBecomeItsOwnDescendant) {
  SceneObject& a = scene.createObject("A");
  SceneObject& b = scene.createObject("B", &a);
  // Refused without effect: accepting it would close a loop between a and b.
  a.transform().setParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST_F(SceneObjectTest, ComponentsAreFoundOnChildrenParentsAndTheLevel) {
  SceneObject& root = scene.createObject("Root");
  SceneObject& hidden = scene.createObject("Hidden", &root);
  SceneObject& leaf = scene.createObject("Leaf", &hidden);
  auto& special = leaf.addComponent<SpecialMarker>();
  hidden.setActive(false);

  // `special` exists but sits under the inactive `hidden`; passing true includes it.
  EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Marker>(true), &special);
  EXPECT_EQ(root.getComponentsInChildren<Marker>(true).size(), 1u);
  EXPECT_EQ(leaf.getComponentInParent<SpecialMarker>(), &special);
  EXPECT_EQ(scene.findComponent<Marker>(), nullptr);
  EXPECT_EQ(scene.findComponent<Marker>(true), &special);
  auto& rootMarker = root.addComponent<Marker>();
  EXPECT_EQ(leaf.getComponentInParent<Marker>(), &special);  // itself first
  EXPECT_EQ(scene.findComponents<Marker>().size(), 1u);
  EXPECT_EQ(&root.getOrAddComponent<Marker>(), &rootMarker);
}

TEST_F(SceneObjectTest, ObjectsAreFoundByNamePathAndTag) {
  SceneObject& house = scene.createObject("House");
  SceneObject& kitchen = scene.createObject("Kitchen", &house);
  SceneObject& door = scene.createObject("Door_1", &kitchen);
  door.tag = "Door";
  EXPECT_EQ(scene.find("Door_1"), &door);
  EXPECT_EQ(scene.find("House/Kitchen/Door_1"), &door);
  EXPECT_EQ(scene.find("Kitchen/Door_1"), nullptr);  // a path starts at the top
  EXPECT_EQ(scene.findWithTag("Door"), &door);
  EXPECT_EQ(door.path(), "House/Kitchen/Door_1");
  kitchen.setActive(false);
  // The door's own switch is untouched; the inactive kitchen is enough to hide it from both
  // searches.
  EXPECT_EQ(scene.find("Door_1"), nullptr);
  EXPECT_TRUE(scene.findAllWithTag("Door").empty());
}

TEST_F(SceneObjectTest, DestroyingAComponentRemovesOnlyItAtTheEndOfTheFrame) {
  SceneObject& o = scene.createObject("O");
  auto& m = o.addComponent<Marker>();
  Ref<Marker> ref(&m);
  scene.destroy(m);
  EXPECT_TRUE(ref);
  t.step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(o.components().empty());
  EXPECT_EQ(scene.find("O"), &o);
}

TEST_F(SceneObjectTest, KeptObjectsSurviveALevelChange) {
  SceneObject& kept = scene.createObject("Services");
  kept.keepAcrossLevels();
  SceneObject& child = scene.createObject("Child", &kept);
  scene.createObject("Level stuff");
  scene.destroyAllExceptPersistent();
  // The kept object and its child: a child is persistent through its parent.
  EXPECT_EQ(scene.objectCount(), 2u);
  EXPECT_TRUE(child.persistent());
}

}  // namespace
