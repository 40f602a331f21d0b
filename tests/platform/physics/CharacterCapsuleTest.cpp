/*
 * Moves a character capsule through small box scenes and checks where it ends up, which contact
 * flags it returns and which hits its object hears of. The fixture sets the capsule on a floor and
 * clears the hit log, so a test sees only its own contacts. Tests then call move directly, usually
 * many small steps with a little downward motion in each, and compare positions with the
 * obstacle's face less radius and skin. Engine frames are stepped only where triggers, ticks,
 * frame time or removed objects are involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsScene.h"
#include "platform/physics/CharacterCapsule.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

// The gap the capsule keeps from surfaces. Expected positions are computed from it, so it has to
// agree with the skin width of a capsule left at its defaults.
constexpr float kSkin = 0.08f;
constexpr float kStandingY = 1 + kSkin;  // centre of a 2-high capsule resting on y = 0
constexpr float kTolerance = 0.02f;
// Added to each walking step so that the capsule keeps pressing on the floor and finds it again
// after a step or slope.
constexpr Vec3 kGravityStep{0, -0.05f, 0};

// Keeps every capsule hit its object hears of.
class HitLog : public Component {
 public:
  std::vector<CapsuleHit> hits;
  void onCapsuleHit(const CapsuleHit& hit) override { hits.push_back(hit); }
  bool touched(const std::string& name) const {
    for (auto& h : hits)
      if (h.object->name == name) return true;
    return false;
  }
};

// A floor with its top at y = 0 and a 2 m capsule standing on it at the origin.
class CharacterCapsuleTest : public ::testing::Test {
 protected:
  CharacterCapsuleTest()
      : floor(makeBox("Floor", {0, -0.5f, 0}, {40, 1, 40})),
        player(t->scene().createObject("Player")),
        capsule(player.addComponent<CharacterCapsule>()),
        log(player.addComponent<HitLog>()) {
    player.tag = "Player";
    // Starts 0.05 above the resting height, which the first settling move of 0.05 takes up; the
    // other four leave the capsule in steady contact.
    player.transform().setPosition({0, kStandingY + 0.05f, 0});
    settle();
  }

  // The log is cleared last, since the settling moves themselves report floor hits.
  void settle() {
    for (int i = 0; i < 5; ++i) capsule.move(kGravityStep);
    log.hits.clear();
  }
  // `count` moves of `step` across plus a little gravity; returns the flags of every move.
  MoveFlags walk(Vec3 step, int count) {
    MoveFlags seen = MoveFlags::None;
    for (int i = 0; i < count; ++i) seen |= capsule.move(step + kGravityStep);
    return seen;
  }
  Vec3 position() const { return player.transform().position(); }

  // Members are initialised in the order they are declared. The engine must come first because the
  // references below it are bound to objects created in its scene.
  TestEngine t;
  SceneObject& floor;
  SceneObject& player;
  CharacterCapsule& capsule;
  HitLog& log;
};

TEST_F(CharacterCapsuleTest, StandsOnTheFloor) {
  const MoveFlags flags = capsule.move(kGravityStep);
  EXPECT_EQ(flags, MoveFlags::Below);
  EXPECT_TRUE(capsule.isGrounded());
  EXPECT_NEAR(position().y, kStandingY, kTolerance);
  ASSERT_EQ(log.hits.size(), 1u);
  const CapsuleHit& hit = log.hits.front();
  EXPECT_EQ(hit.collider, floor.getComponent<BoxCollider>());
  EXPECT_EQ(hit.capsule, &capsule);
  EXPECT_NEAR(hit.normal.y, 1, kTolerance);
  EXPECT_NEAR(hit.point.y, 0, kTolerance);
  // Direction and length describe the motion asked for, not the motion achieved: the capsule
  // already rests on the floor and hardly moves, yet the length is the full 0.05.
  EXPECT_NEAR(hit.moveDirection.y, -1, kTolerance);
  EXPECT_NEAR(hit.moveLength, 0.05f, 1e-5f);
}

TEST_F(CharacterCapsuleTest, FallsWhereThereIsNoFloor) {
  // The floor ends at x = 20, so nothing lies below and the whole 1 m drop is carried out.
  player.transform().setPosition({30, 5, 0});
  EXPECT_EQ(capsule.move({0, -1, 0}), MoveFlags::None);
  EXPECT_FALSE(capsule.isGrounded());
  EXPECT_NEAR(position().y, 4, 1e-4f);
  EXPECT_TRUE(log.hits.empty());
}

TEST_F(CharacterCapsuleTest, SlidesAlongAWall) {
  makeBox("Wall", {3.5f, 2, 0}, {1, 4, 40});
  const MoveFlags seen = walk({0.1f, 0, 0.1f}, 60);
  EXPECT_TRUE(any(seen & MoveFlags::Sides));
  // One more push from rest against the wall must raise the flag again; contact is reported on
  // every blocked move and not just on arrival.
  EXPECT_TRUE(any(capsule.move({0.1f, 0, 0}) & MoveFlags::Sides));
  // The wall's face is at x = 3, so the centre stops at 3 - 0.5 - 0.08 = 2.42, although 60 steps
  // of 0.1 ask for 6.
  EXPECT_NEAR(position().x, 3 - 0.5f - kSkin, kTolerance);
  EXPECT_GT(position().z, 5.8f);  // the push into the wall is lost, the rest carries on
  EXPECT_NEAR(position().y, kStandingY, kTolerance);
  EXPECT_TRUE(log.touched("Wall"));
}

TEST_F(CharacterCapsuleTest, StopsInACorner) {
  makeBox("WallX", {3.5f, 2, 0}, {1, 4, 40});
  makeBox("WallZ", {0, 2, 3.5f}, {40, 4, 1});
  // The capsule must come to rest in both directions at once, 2.42 from the origin each way,
  // without being pushed through one wall by the other.
  walk({0.1f, 0, 0.1f}, 60);
  EXPECT_NEAR(position().x, 3 - 0.5f - kSkin, kTolerance);
  EXPECT_NEAR(position().z, 3 - 0.5f - kSkin, kTolerance);
}

struct StepCase {
  float height;
  bool climbs;
};

TEST_F(CharacterCapsuleTest, ClimbsStepsUpToItsStepOffset) {
  const StepCase cases[] = {{0.1f, true}, {0.25f, true}, {0.45f, false}};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.height);
    // The box's near edge is at x = 2 whatever its height, and its base is at y = 0.
    SceneObject& step = makeBox("Step", {6, c.height / 2, 0}, {8, c.height, 8});
    player.transform().setPosition({0, kStandingY, 0});
    settle();
    // Eighty steps of 0.05 ask for 4 m, enough to get well onto a step that is climbed. One that
    // is refused holds the capsule near 2 - 0.5 = 1.5 or a skin's width less.
    const MoveFlags seen = walk({0.05f, 0, 0}, 80);
    if (c.climbs) {
      EXPECT_NEAR(position().y, kStandingY + c.height, kTolerance);
      EXPECT_GT(position().x, 3.5f);
    } else {
      EXPECT_NEAR(position().y, kStandingY, kTolerance);
      EXPECT_LT(position().x, 1.52f);  // held at the step's edge, about a skin away
      EXPECT_GT(position().x, 1.4f);
      EXPECT_TRUE(any(seen & MoveFlags::Sides));
    }
    EXPECT_TRUE(capsule.isGrounded());
    // All cases share one scene and put their step in the same place, so the old one is removed
    // and a frame is run before the next is built.
    t->scene().destroy(step);
    t.step();
  }
}

struct SlopeCase {
  float degrees;
  bool climbs;
};

TEST_F(CharacterCapsuleTest, RefusesSlopesSteeperThanItsLimit) {
  capsule.slopeLimit = 45;
  const SlopeCase cases[] = {{30, true}, {40, true}, {55, false}, {70, false}};
  for (const SlopeCase& c : cases) {
    SCOPED_TRACE(c.degrees);
    // A ramp whose surface rises towards +x from the floor at x = 2.
    const float angle = c.degrees * kDegToRad;
    // `along` points up the ramp's surface and `normal` out of it. Going half the length along and
    // half the thickness back gives the box centre that puts the lower end of the top face exactly
    // at (2, 0). For 30 degrees that centre is about (5.59, 1.78).
    const Vec3 along{std::cos(angle), std::sin(angle), 0};
    const Vec3 normal{-std::sin(angle), std::cos(angle), 0};
    constexpr float kLength = 8, kThickness = 0.5f;
    SceneObject& ramp =
        makeBox("Ramp", Vec3{2, 0, 0} + along * (kLength / 2) - normal * (kThickness / 2), {kLength, kThickness, 4});
    ramp.transform().setEulerAngles({0, 0, c.degrees});
    player.transform().setPosition({0, kStandingY, 0});
    settle();
    // The walk asks for 5 m, about 3 m of it past the foot of the ramp. At 30 degrees that is a
    // rise of about 1.7, well over the 1 m expected of a climb.
    const MoveFlags seen = walk({0.05f, 0, 0}, 100);
    if (c.climbs) {
      EXPECT_GT(position().y, kStandingY + 1);
    } else {
      EXPECT_LT(position().y, kStandingY + 0.1f);
      EXPECT_LT(position().x, 2.1f);
      EXPECT_TRUE(any(seen & MoveFlags::Sides));
    }
    t->scene().destroy(ramp);
    t.step();
  }
}

TEST_F(CharacterCapsuleTest, LowCeilingStopsARiseAndFlagsAbove) {
  makeBox("Ceiling", {0, 2.5f, 0}, {10, 0.4f, 10});  // underside at 2.3
  // The head is at 2.08 and would rise to 2.58, but it has to stop a skin below the underside, at
  // 2.22.
  const MoveFlags flags = capsule.move({0, 0.5f, 0});
  EXPECT_TRUE(any(flags & MoveFlags::Above));
  EXPECT_NEAR(position().y + 1, 2.3f - kSkin, kTolerance);
  EXPECT_TRUE(log.touched("Ceiling"));
  // Walking under it squeezes the step lift but touches nothing above.
  player.transform().setPosition({0, kStandingY, 0});
  settle();
  const MoveFlags walking = walk({0.05f, 0, 0}, 20);
  EXPECT_FALSE(any(walking & MoveFlags::Above));
  EXPECT_NEAR(position().x, 1, kTolerance);
  EXPECT_NEAR(position().y, kStandingY, kTolerance);
}

TEST_F(CharacterCapsuleTest, WalksUnderALintelCloserAboveTheHeadThanAStep) {
  makeBox("Lintel", {3.25f, 2.4f, 0}, {0.5f, 0.4f, 10});  // underside 12 cm above the head
  // The lintel spans x = 3 to 3.5. A hundred steps reach x = 5 when nothing holds the capsule, so
  // passing 4.5 shows that the low clearance did not block it.
  walk({0.05f, 0, 0}, 100);
  EXPECT_GT(position().x, 4.5f);
  EXPECT_NEAR(position().y, kStandingY, kTolerance);
}

TEST_F(CharacterCapsuleTest, HitsReachTheObjectBeforeMoveReturns) {
  makeBox("Wall", {1.2f, 2, 0}, {1, 4, 4});
  capsule.move({0.5f, -0.01f, 0});
  // The log is read straight after the move with no frame in between, so hits must be delivered
  // during the call.
  ASSERT_TRUE(log.touched("Wall"));
  for (const CapsuleHit& h : log.hits) {
    // Each hit of one move, floor or wall, carries the same requested direction and length: (0.5,
    // -0.01) has a length of about 0.5001.
    EXPECT_NEAR(h.moveDirection.x, 0.5f / std::sqrt(0.25f + 0.0001f), 1e-4f);
    EXPECT_NEAR(h.moveLength, std::sqrt(0.25f + 0.0001f), 1e-5f);
    if (h.object->name == "Wall") {
      EXPECT_NEAR(h.normal.x, -1, kTolerance);
      EXPECT_NEAR(h.point.x, 0.7f, kTolerance);
      EXPECT_EQ(h.collider->tag(), "Untagged");
    }
  }
}

TEST_F(CharacterCapsuleTest, DisabledCapsuleNeitherMovesNorCollides) {
  const Vec3 before = position();
  capsule.setEnabled(false);
  EXPECT_EQ(capsule.move({1, 0, 0}), MoveFlags::None);
  EXPECT_EQ(position(), before);
  auto& world = t->system<PhysicsWorld>();
  // The ray comes down on the capsule's position. It reaches the floor while the capsule is off
  // and meets the player once it is on again, with no frame needed for either change.
  EXPECT_EQ(world.raycast({0, 5, 0}, {0, -1, 0})->object, &floor);
  capsule.setEnabled(true);
  EXPECT_EQ(world.raycast({0, 5, 0}, {0, -1, 0})->object, &player);
}

TEST_F(CharacterCapsuleTest, HeightAndCentreChangesApplyOnTheNextMove) {
  auto& world = t->system<PhysicsWorld>();
  // Finds the highest solid point above the origin with a ray from y = 5, so it measures the shape
  // the physics world holds and not the capsule's own fields.
  const auto topY = [&] { return world.raycast({0, 5, 0}, {0, -1, 0})->point.y; };
  // Crouching keeps the feet where they are: half the height, centre lowered by a quarter.
  capsule.height = 1;
  capsule.center = {0, -0.5f, 0};
  capsule.move(kGravityStep);
  EXPECT_NEAR(position().y, kStandingY, kTolerance);
  // The crouched capsule spans y = 0.08 to 1.08. Its top is therefore at the height where the
  // standing capsule has its centre.
  EXPECT_NEAR(topY(), kStandingY, kTolerance);
  EXPECT_NEAR(capsule.bounds().size().y, 1, kTolerance);
  // Shrinking about the middle leaves the capsule hanging half a metre up; it drops.
  capsule.center = Vec3::zero();
  capsule.move(kGravityStep);
  EXPECT_NEAR(position().y, kStandingY - 0.05f, kTolerance);
  // With the feet 0.45 above their resting height, 20 moves of 0.05 are more than enough to land.
  // The centre then rests at half the new height plus the skin.
  for (int i = 0; i < 20; ++i) capsule.move(kGravityStep);
  EXPECT_NEAR(position().y, 0.5f + kSkin, kTolerance);
  EXPECT_NEAR(topY(), 1 + kSkin, kTolerance);
}

// Drives the capsule from the physics tick, as a walking controller does.
class Walker : public Component {
 public:
  Vec3 delta;
  void physicsTick(float) override { object().getComponent<CharacterCapsule>()->move(delta); }
};

TEST_F(CharacterCapsuleTest, VelocityIsTheLastMoveOverItsFrameTime) {
  auto& walker = player.addComponent<Walker>();
  walker.delta = {0.04f, 0, 0};
  t.step(1, 0.02f);
  EXPECT_NEAR(capsule.velocity().x, 2, 1e-3f);
  // Without this the component would move the capsule again during the next frame and disturb the
  // second measurement.
  walker.setEnabled(false);
  t.step(1, 0.05f);
  // 0.1 over the current frame of 0.05 s gives 2. Using the earlier frame's 0.02 s would give 5,
  // so this checks that the divisor is up to date.
  capsule.move({0.1f, 0, 0});
  EXPECT_NEAR(capsule.velocity().x, 2, 1e-3f);
}

TEST_F(CharacterCapsuleTest, TriggerVolumesNoticeTheCapsule) {
  SceneObject& volume = makeBox("Volume", {2, 1, 0}, {1, 2, 2}, 0, true);
  auto& volumeLog = volume.addComponent<MessageLog>();
  auto& playerLog = player.addComponent<MessageLog>();
  // Twenty steps take the centre to x = 2, the middle of a volume spanning 1.5 to 2.5. The
  // messages are counted after the physics frame that follows, once for each side.
  walk({0.1f, 0, 0}, 20);
  t.step(1, 0.02f);
  EXPECT_EQ(volumeLog.count("enter:Player"), 1);
  EXPECT_EQ(playerLog.count("enter:Volume"), 1);
  EXPECT_FALSE(log.touched("Volume"));  // the capsule walks through volumes
  walk({0.1f, 0, 0}, 30);
  t.step(1, 0.02f);
  EXPECT_EQ(volumeLog.count("exit:Player"), 1);
}

TEST_F(CharacterCapsuleTest, PushedOutOfWhatItStartsIn) {
  makeBox("Crate", {0.6f, 0.5f, 0}, {1, 1, 1});
  capsule.move(kGravityStep);
  // The crate's near face is at x = 0.1, so the capsule starts 0.4 deep. It is moved out sideways
  // to about -0.4 and is not lifted onto the crate.
  EXPECT_NEAR(position().x, 0.1f - 0.5f, kTolerance);
  EXPECT_NEAR(position().y, kStandingY, kTolerance);
}


// Where the capsule starts out of place and the moves it is then given.
struct OverlapCase {
  const char* name;
  // May build obstacles, resize the capsule or move the player. It runs after the capsule is
  // standing on the floor and before the measured moves.
  void (*setUp)(SceneObject& player, CharacterCapsule& capsule);
  Vec3 step;
};

// How deep the capsule, as the world sees it, stands in solid colliders.
float depthInSolids(PhysicsWorld& world, const CharacterCapsule& capsule) {
  const Bounds b = capsule.bounds();
  const Vec3 c = b.center();
  const float r = capsule.radius;
  return world
      .capsulePushOut({c.x, b.min.y + r, c.z}, {c.x, b.max.y - r, c.z}, r,
                      {LayerMask::everything(), TriggerQuery::Ignore, &capsule.object()})
      .length();
}

TEST(CharacterCapsuleOverlapTest, OverlapsAreLeftSmoothlyAndNoMoveEndsInsideSolids) {
  constexpr float kInside = 0.01f;
  constexpr float kSlope = 30;
  const OverlapCase cases[] = {
      {"stands up under a low ceiling",
       [](SceneObject& player, CharacterCapsule& capsule) {
         makeBox("Ceiling", {0, 1.6f, 0}, {10, 0.4f, 10});  // underside at 1.4
         capsule.height = 1;
         capsule.center = {0, -0.5f, 0};
         // Settles while still crouched. The height is restored afterwards without a move, so the
         // first measured move has to deal with the growth.
         for (int i = 0; i < 3; ++i) capsule.move(kGravityStep);
         capsule.height = 2;
         capsule.center = Vec3::zero();
       },
       kGravityStep},
      {"spawned overlapping a wall",
       [](SceneObject& player, CharacterCapsule&) {
         makeBox("Wall", {0.8f, 2, 0}, {1, 4, 4});  // 0.2 into the capsule
       },
       Vec3{0.03f, 0, 0} + kGravityStep},
      {"spawned overlapping a slope",
       [](SceneObject& player, CharacterCapsule&) {
         const float angle = kSlope * kDegToRad;
         const Vec3 along{std::cos(angle), std::sin(angle), 0};
         const Vec3 normal{-std::sin(angle), std::cos(angle), 0};
         SceneObject& ramp = makeBox("Ramp", Vec3{2, 0, 0} + along * 4 - normal * 0.25f, {8, 0.5f, 4});
         ramp.transform().setEulerAngles({0, 0, kSlope});
         // The lower ball's centre is put 0.35 from the surface where its radius is 0.5, so it
         // starts 0.15 deep. The player's position is 0.5 higher, as that ball sits half a metre
         // below the middle of a 2 m capsule.
         const Vec3 lowBall = Vec3{2, 0, 0} + along * 3 + normal * (0.5f - 0.15f);
         player.transform().setPosition(lowBall + Vec3::up() * 0.5f);
       },
       Vec3{0.03f, 0, 0} + kGravityStep},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine t;
    makeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject& body = t->scene().createObject("Player");
    body.transform().setPosition({0, kStandingY, 0});
    auto& character = body.addComponent<CharacterCapsule>();
    c.setUp(body, character);
    PhysicsWorld& w = t->system<PhysicsWorld>();
    for (int i = 0; i < 30; ++i) {
      const Vec3 before = body.transform().position();
      character.move(c.step);
      EXPECT_LT(depthInSolids(w, character), kInside) << "after move " << i;
      // Leaving an overlap may add up to a radius to the requested step but no more. For a slanted
      // step of 0.058 the limit is about 0.58, which rules out being thrown across the scene.
      EXPECT_LE(distance(before, body.transform().position()), c.step.length() + character.radius + kTolerance)
          << "move " << i;
    }
  }
}

TEST_F(CharacterCapsuleTest, StandingUpUnderACeilingGrowsOnlyToItAndTheRestOnceClear) {
  makeBox("Ceiling", {0, 1.6f, 0}, {4, 0.4f, 4});  // underside at 1.4, ends at x = 2
  capsule.height = 1;
  capsule.center = {0, -0.5f, 0};
  settle();
  capsule.height = 2;
  capsule.center = Vec3::zero();
  capsule.move(kGravityStep);
  EXPECT_NEAR(position().y, kStandingY, kTolerance);  // the feet stay on the floor
  // The shape grows from the feet to 1.32, a skin below the ceiling, though its height field
  // already says 2. The bounds show the size in force, not the one asked for.
  EXPECT_NEAR(capsule.bounds().max.y, 1.4f - kSkin, kTolerance);
  // Forty steps lead to about x = 4, past the ceiling's end at x = 2, where the rest of the height
  // can be taken up with the feet still at the skin's height.
  walk({0.1f, 0, 0}, 40);
  EXPECT_GT(position().x, 3);
  EXPECT_NEAR(capsule.bounds().size().y, 2, kTolerance);
  EXPECT_NEAR(capsule.bounds().min.y, kSkin, kTolerance);
}

}  // namespace
