/*
 * Casts rays and balls into a corridor of boxes and checks what is hit, in which order and how far
 * away, then covers collider shapes, bounds and layer masks read from level data. Filters combine
 * a layer mask with the choice to see or ignore trigger volumes, and most tests vary one of these
 * against the same scene. Queries are often made right after a change with no frame stepped, so
 * they must see the scene as it stands at that moment. The mask tests at the end load small levels
 * through a component registered only for them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshShape.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

constexpr float kTolerance = 0.02f;

// Turns a miss into the text "none", so hits and misses can be compared in one expression without
// reading an empty result.
std::string nameOf(const std::optional<RayHit>& hit) { return hit ? hit->object->name : "none"; }

// A corridor along +z from the origin: a trigger volume, then two walls on layers 2 and 4.
class QueryTest : public ::testing::Test {
 protected:
  // Along z the volume covers 2 to 4, WallA 4.5 to 5.5 and WallB 7.5 to 8.5. The distances
  // expected below are the near faces, as the rays start at z = 0.
  QueryTest() {
    makeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    makeBox("Volume", {0, 1, 3}, {2, 2, 2}, 0, true);
    makeBox("WallA", {0, 1, 5}, {4, 3, 1}, 2);
    makeBox("WallB", {0, 1, 8}, {4, 3, 1}, 4);
  }
  PhysicsWorld& world() { return t->system<PhysicsWorld>(); }

  TestEngine t;
};

struct MaskCase {
  const char* what;
  LayerMask layers;
  // Applied together with the mask: the volume is on layer 0, so it can be dropped by its layer or
  // by ignoring triggers.
  TriggerQuery triggers;
  float maxDistance;
  const char* firstHit;
};

TEST_F(QueryTest, RayHonoursLayerMaskTriggersAndDistance) {
  const MaskCase cases[] = {
      {"everything sees the volume", LayerMask::everything(), TriggerQuery::Include, kUnlimitedDistance, "Volume"},
      {"volumes ignored", LayerMask::everything(), TriggerQuery::Ignore, kUnlimitedDistance, "WallA"},
      {"every layer but 2", LayerMask::except({2}), TriggerQuery::Ignore, kUnlimitedDistance, "WallB"},
      {"layers 2, 4 and 5 excluded", LayerMask::except({2, 4, 5}), TriggerQuery::Ignore, kUnlimitedDistance, "none"},
      {"only layer 4", LayerMask::only({4}), TriggerQuery::Include, kUnlimitedDistance, "WallB"},
      {"only no layer", LayerMask::only({}), TriggerQuery::Include, kUnlimitedDistance, "none"},
      {"too short", LayerMask::everything(), TriggerQuery::Ignore, 3, "none"},
      {"just long enough", LayerMask::everything(), TriggerQuery::Ignore, 4.6f, "WallA"},
  };
  for (const MaskCase& c : cases) {
    auto hit = world().raycast({0, 1, 0}, {0, 0, 1}, c.maxDistance, {c.layers, c.triggers});
    EXPECT_EQ(nameOf(hit), c.firstHit) << c.what;
  }
}

TEST_F(QueryTest, RayHitReportsPointNormalDistanceAndCollider) {
  // The direction has length 2 on purpose. The distance still comes back as 4.5 in world units, so
  // it does not scale with the direction's length.
  auto hit = world().raycast({0, 1, 0}, {0, 0, 2}, kUnlimitedDistance, {LayerMask::everything(), TriggerQuery::Ignore});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.5f, kTolerance);
  EXPECT_NEAR(hit->point.z, 4.5f, kTolerance);
  EXPECT_NEAR(hit->normal.z, -1, kTolerance);
  EXPECT_EQ(hit->collider, hit->object->getComponent<BoxCollider>());
  EXPECT_EQ(hit->collider->tag(), "Untagged");
}

TEST_F(QueryTest, RayAllListsEachColliderOnceNearestFirst) {
  auto hits = world().raycastThrough({0, 1, 0}, {0, 0, 1});
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.object->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Volume", "WallA", "WallB"}));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_NEAR(hits[0].distance, 2, kTolerance);
  EXPECT_NEAR(hits[2].distance, 7.5f, kTolerance);
  // With the volume ignored and layer 2 masked out only WallB is left, and at 7.5 it lies beyond
  // the reach of 5.
  EXPECT_EQ(world().raycastThrough({0, 1, 0}, {0, 0, 1}, 5, {LayerMask::except({2}), TriggerQuery::Ignore}).size(), 0u);
}

// A zero direction, a negative reach and a NaN origin each give an empty result, so callers get a
// miss and not an error.
TEST_F(QueryTest, DegenerateRaysHitNothing) {
  EXPECT_FALSE(world().raycast({0, 1, 0}, Vec3::zero()));
  EXPECT_FALSE(world().raycast({0, 1, 0}, {0, 0, 1}, -1));
  EXPECT_FALSE(world().raycast({NAN, 1, 0}, {0, 0, 1}));
  EXPECT_FALSE(world().sphereCast({0, 1, 0}, 0.5f, Vec3::zero()));
}

TEST_F(QueryTest, QueriesSeeObjectsCreatedAndMovedInTheSameFrame) {
  // Lets a frame pass with the walls in their first places, so the queries below cannot succeed
  // just because the world has not yet recorded anything.
  t.step();
  SceneObject& wallA = *t->scene().find("WallA");
  wallA.transform().setPosition({10, 1, 5});
  QueryFilter solids{LayerMask::everything(), TriggerQuery::Ignore};
  EXPECT_EQ(nameOf(world().raycast({0, 1, 0}, {0, 0, 1}, kUnlimitedDistance, solids)), "WallB");
  makeBox("Crate", {0, 1, 1}, {1, 1, 1});
  EXPECT_EQ(nameOf(world().raycast({0, 1, 0}, {0, 0, 1}, kUnlimitedDistance, solids)), "Crate");
}

TEST_F(QueryTest, ScaleMultipliesColliderSize) {
  SceneObject& post = makeBox("Post", {0, 1, -6}, {1, 1, 1});
  // The size of 1 in z becomes 4, so the post spans z = -8 to -4 and the ray backwards meets it
  // after 4 units.
  post.transform().setLocalScale({1, 1, 4});
  auto hit = world().raycast({0, 1, 0}, {0, 0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &post);
  EXPECT_NEAR(hit->distance, 4, kTolerance);
  EXPECT_NEAR(post.getComponent<BoxCollider>()->bounds().size().z, 4, kTolerance);
}

TEST_F(QueryTest, SphereCastTouchesWhatTheRayPassesBy) {
  QueryFilter solids{LayerMask::everything(), TriggerQuery::Ignore};
  // 0.3 beside the wall's edge: the ray misses, a ball of radius 0.5 clips the edge.
  EXPECT_FALSE(world().raycast({2.3f, 1, 0}, {0, 0, 1}, 6, solids));
  auto hit = world().sphereCast({2.3f, 1, 0}, 0.5f, {0, 0, 1}, 6, solids);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name, "WallA");
  // The ball's centre passes 0.3 beside the edge, so its surface reaches the edge sqrt(0.25 -
  // 0.09) = 0.4 ahead of the centre. The centre has then travelled 4.5 - 0.4 = 4.1, which is the
  // distance reported.
  EXPECT_NEAR(hit->distance, 4.1f, kTolerance);
  EXPECT_NEAR(hit->point.x, 2, kTolerance);
  EXPECT_EQ(nameOf(world().sphereCast({0, 1, 0}, 0.5f, {0, 0, 1})), "Volume");
}

TEST_F(QueryTest, SphereCastPassesOverWhatItStartsIn) {
  // The ball starts in the middle of the volume. Triggers are included when no filter is given, so
  // it is the overlap at the start that leaves the volume out.
  auto hit = world().sphereCast({0, 1, 3}, 0.2f, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name, "WallA");
}

TEST_F(QueryTest, SphereOverlapFindsTouchingColliders) {
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->objectName());
    // Sorted so that the comparison does not depend on the order in which colliders are found.
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(world().sphereOverlap({0, 1, 3}, 0.5f)), (std::vector<std::string>{"Volume"}));
  EXPECT_TRUE(world().sphereOverlap({0, 1, 3}, 0.5f, {LayerMask::everything(), TriggerQuery::Ignore}).empty());
  // From this point the floor is 0.2 away, the volume 0.3 and WallA 0.2, all within the radius of
  // 0.5. Leaving out layer 0 then removes the floor and the volume together.
  EXPECT_EQ(names(world().sphereOverlap({0, 0.2f, 4.3f}, 0.5f)),
            (std::vector<std::string>{"Floor", "Volume", "WallA"}));
  EXPECT_EQ(names(world().sphereOverlap({0, 0.2f, 4.3f}, 0.5f, {LayerMask::except({0})})),
            (std::vector<std::string>{"WallA"}));
  EXPECT_TRUE(world().sphereOverlap({0, 5, 0}, 0.5f).empty());
}

TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
  QueryFilter solids{LayerMask::everything(), TriggerQuery::Ignore};
  SceneObject& wallA = *t->scene().find("WallA");
  wallA.getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(nameOf(world().raycast({0, 1, 0}, {0, 0, 1}, kUnlimitedDistance, solids)), "WallB");
  wallA.getComponent<BoxCollider>()->setEnabled(true);
  EXPECT_EQ(nameOf(world().raycast({0, 1, 0}, {0, 0, 1}, kUnlimitedDistance, solids)), "WallA");
  // Deactivating the whole object hides its collider as well, although the collider itself is
  // enabled again by now.
  wallA.setActive(false);
  EXPECT_EQ(nameOf(world().raycast({0, 1, 0}, {0, 0, 1}, kUnlimitedDistance, solids)), "WallB");
}

TEST_F(QueryTest, MeshColliderTakesTheObjectsPrimitive) {
  SceneObject& ramp = t->scene().createObject("Ramp");
  ramp.transform().setPosition({0, 4, 0});
  ramp.transform().setEulerAngles({0, 0, 30});
  auto& shape = ramp.addComponent<MeshShape>();
  shape.shape = PrimitiveKind::Plane;
  shape.size = {4, 0, 4};
  // Added after the shape is filled in, since the collider takes its triangles from the MeshShape
  // on the same object.
  ramp.addComponent<MeshCollider>();
  auto hit = world().raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &ramp);
  // The plane turns about its own centre at y = 4, which is straight below the ray, so the tilt
  // changes the normal and not the height of the hit.
  EXPECT_NEAR(hit->point.y, 4, kTolerance);
  EXPECT_NEAR(angleBetween(hit->normal, Vec3::up()), 30, 0.5f);
}

TEST_F(QueryTest, MeshColliderWithoutMeshShapeIsReported) {
  SceneObject& o = t->scene().createObject("Bare");
  o.addComponent<MeshCollider>();
  EXPECT_TRUE(t->log().contains("MeshCollider on Bare has no MeshShape to take its triangles from"));
}

TEST(ColliderBoundsTest, BoundsFollowRotationAndContainPoints) {
  TestEngine t;
  SceneObject& box = makeBox("Box", {1, 2, 3}, {2, 2, 2});
  box.transform().setEulerAngles({0, 45, 0});
  const Bounds b = box.getComponent<BoxCollider>()->bounds();
  // Turned by 45 degrees about y, a 2 by 2 square reaches half its diagonal, sqrt(2), along x. The
  // bounds stay aligned to the axes and grow to hold it, while the height is unchanged.
  EXPECT_NEAR(b.extents().x, std::sqrt(2.0f), kTolerance);
  EXPECT_NEAR(b.extents().y, 1, kTolerance);
  EXPECT_TRUE(b.contains({1, 2, 3}));
  EXPECT_TRUE(b.contains({1, 3, 3}));  // on the top face
  EXPECT_FALSE(b.contains({1, 3.01f, 3}));
  EXPECT_EQ(box.getComponent<BoxCollider>()->layer(), 0);
}

// A component holding a mask the way game components do, set from level data.
class MaskHolder : public Component {
 public:
  LayerMask mask;
};
// Runs during static initialisation, before any test starts, so that level data can name this
// type. The JSON below has to use the same "Test.MaskHolder" and "mask".
const Registration<MaskHolder> maskHolderType("Test.MaskHolder", [](auto& t) { t.field("mask", &MaskHolder::mask); });

struct LevelMaskCase {
  const char* json;
  std::uint32_t bits;
};

TEST(LayerMaskTest, LevelDataFormsOfAMask) {
  // Layer n is bit n: layers 2, 4 and 5 give 4 + 16 + 32 = 0x34. An empty mask object means every
  // layer, and excluding flips the listed bits out of that. When both lists are given, exclusion
  // is applied to what was included, so {0, 1} without 1 leaves 0x1.
  const LevelMaskCase cases[] = {
      {"{}", 0xffffffffu},
      {R"({"exclude": [2]})", ~0x4u},
      {R"({"exclude": [2, 4, 5]})", ~0x34u},
      {R"({"include": [2, 4, 5]})", 0x34u},
      {R"({"include": [0, 1], "exclude": [1]})", 0x1u},
  };
  for (const LevelMaskCase& c : cases) {
    TestEngine t;
    t.writeLevelList({"Masks"});
    t.writeData("levels/Masks.json",
                std::string(R"({"objects": [{"name": "Holder", "components": [{"type": "Test.MaskHolder", "mask": )") +
                    c.json + "}]}]}");
    ASSERT_TRUE(t->levels().readBuildList());
    ASSERT_TRUE(t->levels().load("Masks")) << c.json;
    EXPECT_EQ(t->scene().find("Holder")->getComponent<MaskHolder>()->mask.bits(), c.bits) << c.json;
  }
}

TEST(LayerMaskTest, LayerOutOfRangeIsALoadError) {
  TestEngine t;
  t.writeLevelList({"Masks"});
  t.writeData(
      "levels/Masks.json",
      R"({"objects": [{"name": "Holder", "components": [{"type": "Test.MaskHolder", "mask": {"exclude": [40]}}]}]})");
  ASSERT_TRUE(t->levels().readBuildList());
  EXPECT_FALSE(t->levels().load("Masks"));
  bool named = false;
  // The log must give the full path down to the list index, so that the bad entry can be found in
  // a long list.
  for (auto& line : t->log().lines()) named |= line.text.find("Test.MaskHolder.mask.exclude[0]") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST(LayerMaskTest, HelpersAndContains) {
  EXPECT_TRUE(LayerMask::everything().contains(31));
  EXPECT_FALSE(LayerMask::except({2}).contains(2));
  EXPECT_TRUE(LayerMask::except({2}).contains(3));
  EXPECT_TRUE(LayerMask::only({2, 4}).contains(4));
  EXPECT_FALSE(LayerMask::only({2, 4}).contains(3));
  // A mask has 32 bits, so valid layers run from 0 to 31. Numbers outside that range are in no
  // mask, not even in the one that holds every layer.
  EXPECT_FALSE(LayerMask::everything().contains(32));
  EXPECT_FALSE(LayerMask::everything().contains(-1));
  EXPECT_EQ(LayerMask::only({}).bits(), 0u);
}

}  // namespace
