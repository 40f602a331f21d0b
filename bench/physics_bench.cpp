// Physics figures: ray casts, fixed steps and character capsule moves in levels of scattered
// boxes, each beside the same work done on plain Bullet. A pair shares a name ending in
// /Engine or /Bullet and prints the same `checksum`, so equal results show the same work.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "BenchEngine.h"
#include "platform/compose/EngineComposition.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace platform;

namespace {

// Builds one seeded level twice, once through the engine and once straight on Bullet, and times
// identical work on both. The level classes build their worlds from the same box and crate lists,
// and a seeded Course feeds both with rays and steps in one order. BulletCapsule rebuilds the
// character move from Bullet queries, with callbacks that filter hits, so that the shared loops
// can drive it like the engine's capsule. Each benchmark builds and settles its level before the
// timed loop. Checksums are taken at a fixed amount of work, so they don't depend on how many
// iterations the library chooses.
constexpr int kSmallLevel = 500;
constexpr int kLargeLevel = 5000;
constexpr int kOperations = 10000;
constexpr float kLevelHalfSize = 40;
constexpr int kCrates = 20;
constexpr float kCrateSize = 0.5f;
constexpr int kSettlingSteps = 400;
// Steps before capsule moves, so that both broadphases have sorted their fixed boxes alike.
constexpr int kWarmingSteps = 50;
constexpr int kStepsPerIteration = 100;
constexpr float kStepTime = 0.02f;
// The engine's own shape details, so that both worlds hold the same shapes.
constexpr float kBoxMargin = 0.01f;
constexpr float kBoxMarginShare = 0.2f;
constexpr float kCapsuleRadius = 0.5f;
constexpr float kCapsuleHeight = 2;
// The capsule's half height is 1, so it starts with its feet 0.1 above the floor, whose top lies
// at y = 0.
constexpr Vec3 kCapsuleStart{0, 1.1f, 0};

struct Box {
  Vec3 position;
  Vec3 size;
};

// A floor and `count - 1` boxes scattered on it, the same for every run; larger levels are
// denser, not wider, so a move meets more colliders.
std::vector<Box> scatteredBoxes(int count) {
  // The fixed seed and fixed draw order make a small level the beginning of a larger one: the
  // first 500 boxes of 5000 are the same boxes.
  std::mt19937 random{20240611};
  // Centred at -0.5 with height 1, the floor has its top at y = 0, where the scattered boxes
  // stand.
  std::vector<Box> boxes{{{0, -0.5f, 0}, {2 * kLevelHalfSize, 1, 2 * kLevelHalfSize}}};
  std::uniform_real_distribution<float> place(-kLevelHalfSize, kLevelHalfSize);
  std::uniform_real_distribution<float> size(0.3f, 3);
  for (int i = 1; i < count; ++i) {
    // Braces evaluate their draws from left to right. A plain function call would leave the order
    // open, and the level could then differ between compilers.
    const Vec3 extent{size(random), size(random), size(random)};
    boxes.push_back({{place(random), extent.y / 2, place(random)}, extent});
  }
  return boxes;
}

std::vector<Vec3> crateDrops() {
  std::mt19937 random{5};
  // Keeps the crates at least 2 units inside the floor's edge, so x and z stay between -38 and 38.
  std::uniform_real_distribution<float> place(-kLevelHalfSize + 2, kLevelHalfSize - 2);
  std::vector<Vec3> drops;
  // Boxes are at most 3 high, so a crate dropped from 5 starts clear of them.
  for (int i = 0; i < kCrates; ++i) drops.push_back({place(random), 5, place(random)});
  return drops;
}

// Both worlds cast the same rays and walk the same random course.
struct Course {
  // One generator serves rays, steps and restarts. One extra draw in either world would shift
  // everything that follows, so both must make the same calls in the same order.
  std::mt19937 random{99};
  std::uniform_real_distribution<float> coordinate{-kLevelHalfSize, kLevelHalfSize};
  std::uniform_real_distribution<float> height{0.2f, 3};
  std::uniform_real_distribution<float> unit{-1, 1};
  std::uniform_real_distribution<float> turn{-0.3f, 0.3f};
  float heading = 0;

  std::pair<Vec3, Vec3> ray() {
    const Vec3 origin{coordinate(random), height(random), coordinate(random)};
    // The direction isn't unit length; a caller that needs a ray of fixed length must normalise it
    // first. The 0.3 factor keeps most rays fairly flat.
    const Vec3 direction{unit(random), unit(random) * 0.3f, unit(random)};
    return {origin, direction};
  }
  Vec3 step() {
    // Turns add up, so the walk bends gradually instead of jittering around one direction.
    heading += turn(random);
    // Each step is 0.06 long horizontally, whatever the heading. The constant 0.05 downwards
    // presses the capsule onto the ground and makes it fall after a restart.
    return {std::sin(heading) * 0.06f, -0.05f, std::cos(heading) * 0.06f};
  }
  // Walked off the floor or climbed onto a box: start again somewhere else.
  std::optional<Vec3> restart(Vec3 p) {
    if (std::fabs(p.x) <= kLevelHalfSize - 1 && std::fabs(p.z) <= kLevelHalfSize - 1 && p.y >= 0) return std::nullopt;
    // Halving keeps the new place within 20 of the centre. At height 4 the capsule's feet are at
    // 3, level with the tallest possible box, so it doesn't start inside one.
    return Vec3{coordinate(random) * 0.5f, 4, coordinate(random) * 0.5f};
  }
};

// Rounded so that both worlds agree on it despite float noise in the last digits.
double rounded(double value) { return std::round(value * 100) / 100; }

// ---- the engine ----

class EngineLevel {
 public:
  // The object order (boxes, player, crates) matches BulletLevel, and the single step at the end
  // is matched there by one step of the same length.
  explicit EngineLevel(int boxes, bool crates = false) {
    m_engine = EngineComposition::create(bench::scratchEngineOptions("physics"));
    for (const Box& b : scatteredBoxes(boxes)) {
      SceneObject& o = m_engine->scene().createObject("Box");
      o.transform().setPosition(b.position);
      o.addComponent<BoxCollider>().size = b.size;
    }
    SceneObject& player = m_engine->scene().createObject("Player");
    player.transform().setPosition(kCapsuleStart);
    // A plain pointer into the scene, kept while more objects are added; it is usable only as long
    // as m_engine lives.
    m_capsule = &player.addComponent<CharacterCapsule>();
    if (crates)
      for (Vec3 drop : crateDrops()) {
        SceneObject& o = m_engine->scene().createObject("Crate");
        o.transform().setPosition(drop);
        o.addComponent<BoxCollider>().size = Vec3::one() * kCrateSize;
        m_crates.push_back(&o.addComponent<RigidBody>());
      }
    m_engine->step(Clock::kFixedDeltaTime);
  }
  PhysicsWorld& world() { return m_engine->system<PhysicsWorld>(); }
  CharacterCapsule& capsule() { return *m_capsule; }
  // Adds up all crate coordinates, so a crate resting elsewhere in one world shows up as a
  // different sum.
  double crateChecksum() const {
    double sum = 0;
    for (const RigidBody* c : m_crates) {
      const Vec3 p = c->transform().position();
      sum += p.x + p.y + p.z;
    }
    return rounded(sum);
  }

 private:
  std::unique_ptr<Engine> m_engine;
  CharacterCapsule* m_capsule = nullptr;
  std::vector<RigidBody*> m_crates;
};

// ---- plain Bullet ----

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Vec3 horizontal(Vec3 v) { return {v.x, 0, v.z}; }

// Bullet takes half extents. The margin is 0.01 unless a fifth of the smallest half extent is
// less, which happens only for sides under 0.1: a side of 0.3 gives 0.03, so 0.01 is used.
std::unique_ptr<btBoxShape> boxShape(Vec3 size) {
  const Vec3 half = size * 0.5f;
  auto box = std::make_unique<btBoxShape>(toBt(half));
  box->setMargin(std::min(kBoxMargin, kBoxMarginShare * std::min({half.x, half.y, half.z})));
  return box;
}

// The same boxes as static bodies, the capsule as a kinematic object and the crates as
// dynamic bodies, set up as Bullet's own examples do.
class BulletLevel {
 public:
  // Bullet's capsule height counts only the part between the cap centres: 2 - 2 * 0.5 = 1.
  explicit BulletLevel(int boxes, bool crates = false) : capsuleShape(kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius) {
    world.setGravity({0, -9.81f, 0});
    // Boxes of sleeping and fixed things keep their place in the broadphase, as in the engine.
    world.setForceUpdateAllAabbs(false);
    for (const Box& b : scatteredBoxes(boxes)) {
      auto& shape = shapes.emplace_back(boxShape(b.size));
      // Mass 0 makes the body static. With no motion state, Bullet takes the place from
      // m_startWorldTransform, which must therefore be set before the body is built.
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
      info.m_startWorldTransform.setOrigin(toBt(b.position));
      // The vector owns the bodies through pointers, so its growth doesn't move a body whose
      // address the world already holds.
      world.addRigidBody(bodies.emplace_back(std::make_unique<btRigidBody>(info)).get());
    }
    capsule.setCollisionShape(&capsuleShape);
    capsule.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    // Since only active objects get their broadphase boxes refreshed during a step, the capsule
    // must never fall asleep.
    capsule.forceActivationState(DISABLE_DEACTIVATION);
    capsule.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(kCapsuleStart)));
    // AllFilter has every bit set, so the exclusive or clears just the static bit. The capsule
    // then forms no pairs with the fixed boxes during steps, while its sweeps still meet them
    // through the callbacks' own filters.
    world.addCollisionObject(&capsule, btBroadphaseProxy::KinematicFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    addCrates(crates);
    // The engine level's first frame.
    world.stepSimulation(Clock::kFixedDeltaTime, 0);
  }
  void addCrates(bool crates) {
    if (crates)
      for (Vec3 drop : crateDrops()) {
        // A compound doesn't own its children, so the box goes into shapes and the compound into
        // compounds; both must outlive the body.
        auto& compound = compounds.emplace_back(std::make_unique<btCompoundShape>());
        compound->addChildShape(btTransform::getIdentity(), shapes.emplace_back(boxShape(Vec3::one() * kCrateSize)).get());
        btVector3 inertia;
        // A dynamic body needs its inertia passed in; left at zero, it wouldn't turn when hit off
        // centre.
        compound->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get(), inertia);
        info.m_startWorldTransform.setOrigin(toBt(drop));
        info.m_angularDamping = 0.05f;
        auto& body = bodies.emplace_back(std::make_unique<btRigidBody>(info));
        btVector3 centre;
        btScalar radius;
        compound->getBoundingSphere(centre, radius);
        // Continuous collision starts once a crate moves further than this in one step. A 0.5 cube
        // has a bounding radius of about 0.43, so that is about 0.22 per step, checked with a
        // sphere of about 0.17.
        body->setCcdMotionThreshold(radius * 0.5f);
        body->setCcdSweptSphereRadius(radius * 0.4f);
        world.addRigidBody(body.get());
        crateBodies.push_back(body.get());
      }
  }
  double crateChecksum() const {
    double sum = 0;
    for (const btRigidBody* c : crateBodies) {
      const btVector3& p = c->getWorldTransform().getOrigin();
      sum += p.x() + p.y() + p.z();
    }
    return rounded(sum);
  }

  // The world is built from the addresses of the dispatcher, broadphase, solver and configuration,
  // so these must stay declared before it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCompoundShape>> compounds;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> crateBodies;
  btCapsuleShape capsuleShape;
  btCollisionObject capsule;
};

// The closest hit facing against the sweep, passing over the capsule itself.
struct SweepResult : btCollisionWorld::ClosestConvexResultCallback {
  SweepResult(const btCollisionObject& self, Vec3 from, Vec3 to, Vec3 direction)
      : ClosestConvexResultCallback(toBt(from), toBt(to)), self(self), direction(direction) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // The sweep starts where the capsule itself stands, so without this test it would hit itself
    // at once.
    return proxy->m_clientObject != &self && ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // Bullet may report the normal in the hit object's own axes; it is turned into world axes
    // before being compared with the direction.
    const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces that the sweep runs along or away from don't block it. Returning the unchanged
    // fraction keeps the full reach, so a blocking surface further on is still found.
    if (dot(fromBt(normal), direction) > -1e-4f) return m_closestHitFraction;
    r.m_hitNormalLocal = normal;
    return ClosestConvexResultCallback::addSingleResult(r, true);
  }
  const btCollisionObject& self;
  Vec3 direction;
};

struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
  GroundRay(const btCollisionObject& self, Vec3 from, Vec3 to)
      : ClosestRayResultCallback(toBt(from), toBt(to)), self(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != &self && ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject& self;
};

// Finds the single deepest overlap of a probe instead of adding up contacts, since several
// contacts with one box would push too far. The probe stands where the level's capsule is, hence
// the test against self.
struct PushOut : btCollisionWorld::ContactResultCallback {
  explicit PushOut(const btCollisionObject& probe, const btCollisionObject& self) : probe(probe), self(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != &self; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // A positive distance is a gap, not an overlap.
    if (cp.getDistance() > 0) return 0;
    const Vec3 out = fromBt(cp.m_normalWorldOnB) * -cp.getDistance();
    // The normal points from the second object to the first, so it leads the probe out only if the
    // probe is first. With distance -0.03 and normal (0, 1, 0), a probe in first place is pushed
    // up by 0.03, in second place down by 0.03.
    const Vec3 push = w0->getCollisionObject() == &probe ? out : out * -1;
    if (push.lengthSquared() > deepest.lengthSquared()) deepest = push;
    return 0;
  }
  const btCollisionObject& probe;
  const btCollisionObject& self;
  Vec3 deepest;
};

// The character capsule's sweep and slide written straight on Bullet: the same push out, the
// same sweeps (up, across in up to four slides, down) and the same ground probe.
class BulletCapsule {
 public:
  explicit BulletCapsule(BulletLevel& level) : m_level(level), m_centre(kCapsuleStart) {}

  // Resolves overlaps first, then tries the move on paper: attempt() only runs queries, so a first
  // try can be thrown away. The world's capsule is moved once, at the end.
  void move(Vec3 delta) {
    const Vec3 from = pushOut(m_centre);
    // Stepping up is tried only from the ground and only when moving sideways; otherwise a capsule
    // in the air could climb ledges.
    const float lift = m_grounded && horizontal(delta).length() > kShortest ? kStepOffset : 0.0f;
    Pass pass = attempt(from, delta, lift);
    // The lifted try came down on something too steep or too high to step on, so the move is
    // redone without the lift.
    if (lift > 0 && pass.landed && !pass.landedWalkable) pass = attempt(from, delta, 0);
    m_centre = pass.end;
    m_grounded = pass.below;
    m_level.capsule.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(m_centre)));
    // Setting the transform doesn't touch the broadphase; this brings its box to the new place for
    // later queries.
    m_level.world.updateSingleAabb(&m_level.capsule);
  }
  Vec3 position() const { return m_centre; }
  // Teleports without a sweep. m_grounded keeps its value until the next move.
  void setPosition(Vec3 p) {
    m_centre = p;
    m_level.capsule.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(m_centre)));
    m_level.world.updateSingleAabb(&m_level.capsule);
  }

 private:
  static constexpr float kShortest = 1e-5f;
  // Gap that slide() tries to keep between the capsule and whatever it meets.
  static constexpr float kSkin = 0.08f;
  static constexpr float kStepOffset = 0.3f;
  static constexpr float kHalfSegment = kCapsuleHeight / 2 - kCapsuleRadius;
  enum class Phase { Up, Side, Down };
  // What one try found. feet is the lowest point at the start, below tells of support met on the
  // way, and landedWalkable judges only the first surface met going down.
  struct Pass {
    Vec3 end;
    float feet = 0;
    bool below = false;
    bool landed = false;
    bool landedWalkable = false;
  };
  struct Hit {
    Vec3 point, normal;
    float distance;
  };

  // Expects a unit direction, because the hit fraction is scaled by distance to give the way
  // travelled.
  std::optional<Hit> sweep(Vec3 centre, Vec3 direction, float distance) const {
    const Vec3 to = centre + direction * distance;
    SweepResult result(m_level.capsule, centre, to, direction);
    const btQuaternion upright = btQuaternion::getIdentity();
    m_level.world.convexSweepTest(&m_level.capsuleShape, btTransform(upright, toBt(centre)), btTransform(upright, toBt(to)),
                                  result);
    if (!result.hasHit()) return std::nullopt;
    return Hit{fromBt(result.m_hitPointWorld), fromBt(result.m_hitNormalWorld).normalized(),
               result.m_closestHitFraction * distance};
  }

  // Each round removes the deepest overlap and then tests again, as leaving one box may enter
  // another. With an overlap of 0.6, the first round moves 0.5, uses up the budget and leaves 0.1
  // for the next move.
  Vec3 pushOut(Vec3 centre) const {
    btCollisionObject probe;
    probe.setCollisionShape(&m_level.capsuleShape);
    float budget = kCapsuleRadius;  // the engine leaves an overlap by at most a radius per move
    for (int i = 0; i < 4 && budget > 1e-4f; ++i) {
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
      PushOut push(probe, m_level.capsule);
      m_level.world.contactTest(&probe, push);
      const float length = push.deepest.length();
      if (length < 1e-4f) break;
      const float taken = std::min(length, budget);
      centre += push.deepest * (taken / length);
      budget -= taken;
    }
    return centre;
  }

  // Slopes up to 45 degrees count, meaning a normal with y of at least about 0.707; the small
  // allowance absorbs rounding.
  static bool walkable(Vec3 normal) { return normal.y >= std::cos(45 * kDegToRad) - 1e-4f; }
  static bool withinStep(const Pass& pass, Vec3 point) { return point.y <= pass.feet + kStepOffset + 1e-4f; }

  // The round capsule bottom meets a box edge with a slanted normal, though the top is flat. A
  // short ray, cast down from just above the contact and 0.01 further in, reads the face itself: a
  // sweep normal of (0.8, 0.6, 0) is too steep, but the ray gives (0, 1, 0). If the ray misses,
  // the sweep's normal stands.
  Vec3 surfaceNormal(const Hit& contact) const {
    const Vec3 probe = contact.point + horizontal(contact.normal).normalized() * -0.01f + Vec3::up() * 0.05f;
    GroundRay ray(m_level.capsule, probe, probe - Vec3::up() * 0.1f);
    m_level.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    return ray.hasHit() ? fromBt(ray.m_hitNormalWorld).normalized() : contact.normal;
  }

  Pass attempt(Vec3 start, Vec3 delta, float lift) const {
    Pass pass;
    pass.feet = start.y - kHalfSegment - kCapsuleRadius;
    Vec3 p = start;
    const float rise = std::max(delta.y, 0.0f), fall = std::max(-delta.y, 0.0f);
    float lifted = 0;
    if (rise + lift > kShortest) {
      const Vec3 raised = slide(p, Vec3::up() * (rise + lift), Phase::Up, pass);
      // Counts only the lift really gained, so the way down returns exactly that. With a lift of
      // 0.3 and a fall of 0.05, the capsule goes down 0.35; under a ceiling that stops it after
      // 0.1, only 0.15.
      lifted = std::max(0.0f, raised.y - p.y - rise);
      p = raised;
    }
    if (horizontal(delta).length() > kShortest) p = slide(p, horizontal(delta), Phase::Side, pass);
    if (fall + lifted > kShortest) p = slide(p, Vec3::up() * -(fall + lifted), Phase::Down, pass);
    pass.end = p;
    return pass;
  }

  // Moves until blocked, then spends the rest of the way along the surface, for at most four
  // sweeps.
  Vec3 slide(Vec3 from, Vec3 displacement, Phase phase, Pass& pass) const {
    Vec3 p = from;
    Vec3 remaining = displacement;
    for (int i = 0; i < 4; ++i) {
      const float length = remaining.length();
      if (length <= kShortest) break;
      const Vec3 direction = remaining / length;
      // Looks a skin's width past the end, so that a surface just beyond it still keeps its gap.
      const std::optional<Hit> hit = sweep(p, direction, length + kSkin);
      if (!hit) {
        p += remaining;
        break;
      }
      // The gap is measured along the normal, so a slanted approach must stop earlier: 0.08 head
      // on, 0.16 at a facing of 0.5. The lower limit of 0.2 caps this at 0.4.
      const float facing = std::max(-dot(direction, hit->normal), 0.2f);
      // For a step of 0.05 towards a floor hit at 0.1, travel is 0.02. Already closer than the
      // skin, it is 0, never a move backwards.
      const float travel = clamp(hit->distance - kSkin / facing, 0.0f, length);
      p += direction * travel;
      // A ceiling ends the rise; the capsule doesn't slide along it.
      if (phase == Phase::Up) break;
      Vec3 plane = hit->normal;
      if (phase == Phase::Down) {
        pass.below = true;
        const bool ground = walkable(surfaceNormal(*hit));
        if (!pass.landed) pass.landedWalkable = ground && withinStep(pass, hit->point);
        pass.landed = true;
        // Stopping on walkable ground keeps the capsule from creeping downhill; on steeper faces
        // it goes on sliding.
        if (ground) break;
      } else if (walkable(hit->normal) && withinStep(pass, hit->point)) {
        pass.below = true;
      } else if (horizontal(hit->normal).length() > kEpsilon) {
        // A wall or steep slope is treated as upright, so pushing against it can't lift the
        // capsule. Walkable slopes within step height keep their real normal and are climbed.
        plane = horizontal(hit->normal).normalized();
      }
      const Vec3 rest = direction * (length - travel);
      // Removes the part that runs into the surface: a rest of (0.03, 0, 0.04) against normal (-1,
      // 0, 0) leaves (0, 0, 0.04).
      remaining = rest - plane * dot(rest, plane);
      // Stops when nothing is left or the slide would turn back against the wanted move, as it
      // could in a corner.
      if (dot(remaining, displacement) <= 0) break;
    }
    return p;
  }

  BulletLevel& m_level;
  Vec3 m_centre;
  bool m_grounded = false;
};

// ---- the benchmarks ----

// Times `cast(origin, direction, length)`, the distance to the nearest hit or nothing, over the
// same course of rays for the engine and for raw Bullet.
template <class Cast>
void runRaycasts(benchmark::State& state, Cast&& cast) {
  constexpr float kLength = 30;
  Course course;
  int hits = 0;
  double travelled = 0;
  // Mean distances can't be negative, so -1 marks a checksum not yet taken.
  double checksum = -1;
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) {
      const auto [origin, direction] = course.ray();
      // Tests whether there is a hit, not its value, so a distance of 0 counts too.
      if (const std::optional<float> distance = cast(origin, direction, kLength)) {
        ++hits;
        travelled += *distance;
      }
    }
    // Only the first iteration counts, since later ones continue the course with new rays. The
    // lower limit of 1 avoids dividing by zero when nothing was hit.
    if (checksum < 0) checksum = rounded(travelled / std::max(hits, 1));
  }
  state.counters["checksum"] = checksum;
  state.SetItemsProcessed(state.iterations() * kOperations);
}

void BM_Raycasts_Engine(benchmark::State& state) {
  EngineLevel level(kSmallLevel);
  PhysicsWorld& world = level.world();
  runRaycasts(state, [&](Vec3 origin, Vec3 direction, float length) -> std::optional<float> {
    if (auto hit = world.raycast(origin, direction, length)) return hit->distance;
    return std::nullopt;
  });
}

void BM_Raycasts_Bullet(benchmark::State& state) {
  BulletLevel level(kSmallLevel);
  runRaycasts(state, [&](Vec3 origin, Vec3 direction, float length) -> std::optional<float> {
    // Bullet wants an end point, so the direction is normalised to make the ray exactly length
    // long. The hit fraction then scales back to a distance: 0.5 of 30 is 15.
    const Vec3 to = origin + direction.normalized() * length;
    btCollisionWorld::ClosestRayResultCallback ray(toBt(origin), toBt(to));
    level.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (ray.hasHit()) return ray.m_closestHitFraction * length;
    return std::nullopt;
  });
}

// Steps of a level whose crates have come to rest: what most of a game's frames cost.
void BM_PhysicsStep_Engine(benchmark::State& state) {
  EngineLevel level(kSmallLevel, true);
  PhysicsWorld& world = level.world();
  // 400 steps of 0.02 are 8 simulated seconds, while the free fall to the floor takes about one.
  for (int i = 0; i < kSettlingSteps; ++i) world.physicsStep(kStepTime);
  state.counters["checksum"] = level.crateChecksum();
  for (auto _ : state)
    for (int i = 0; i < kStepsPerIteration; ++i) world.physicsStep(kStepTime);
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}

void BM_PhysicsStep_Bullet(benchmark::State& state) {
  BulletLevel level(kSmallLevel, true);
  // With 0 as the substep limit, Bullet takes exactly one step of the given length instead of
  // dividing time into its own fixed steps.
  for (int i = 0; i < kSettlingSteps; ++i) level.world.stepSimulation(kStepTime, 0);
  state.counters["checksum"] = level.crateChecksum();
  for (auto _ : state)
    for (int i = 0; i < kStepsPerIteration; ++i) level.world.stepSimulation(kStepTime, 0);
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}

// The engine's capsule seen through the raw capsule's three calls, so one loop times both.
struct EngineCapsule {
  CharacterCapsule& capsule;
  void move(Vec3 delta) { capsule.move(delta); }
  Vec3 position() const { return capsule.transform().position(); }
  void setPosition(Vec3 p) { capsule.transform().setPosition(p); }
};

// Adds up the position after every move, before any restart, so worlds that part on the way differ
// even if they end at the same place. The checksum is taken after the first iteration.
template <class Capsule>
void runCapsuleMoves(benchmark::State& state, Capsule& capsule) {
  Course course;
  double sum = 0;
  double checksum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) {
      capsule.move(course.step());
      const Vec3 p = capsule.position();
      sum += p.x + p.y + p.z;
      // A restart draws from the shared generator, so the courses stay alike only while both
      // capsules leave the area on the same move.
      if (auto again = course.restart(p)) capsule.setPosition(*again);
    }
    if (checksum == 0) checksum = rounded(sum);
  }
  state.counters["checksum"] = checksum;
  state.SetItemsProcessed(state.iterations() * kOperations);
}

void BM_CapsuleMoves_Engine(benchmark::State& state) {
  // The level size comes from the Arg values given at registration.
  EngineLevel level(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmingSteps; ++i) level.world().physicsStep(kStepTime);
  EngineCapsule capsule{level.capsule()};
  runCapsuleMoves(state, capsule);
}

void BM_CapsuleMoves_Bullet(benchmark::State& state) {
  BulletLevel level(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmingSteps; ++i) level.world.stepSimulation(kStepTime, 0);
  BulletCapsule capsule(level);
  runCapsuleMoves(state, capsule);
}

BENCHMARK(BM_Raycasts_Engine)->Name("BM_Raycasts/Engine")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raycasts_Bullet)->Name("BM_Raycasts/Bullet")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep_Engine)->Name("BM_PhysicsStep/Engine")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep_Bullet)->Name("BM_PhysicsStep/Bullet")->Unit(benchmark::kMillisecond);
// Each Arg adds a run and appends its value to the name, as in BM_CapsuleMoves/Engine/500.
BENCHMARK(BM_CapsuleMoves_Engine)->Name("BM_CapsuleMoves/Engine")->Arg(kSmallLevel)->Arg(kLargeLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CapsuleMoves_Bullet)->Name("BM_CapsuleMoves/Bullet")->Arg(kSmallLevel)->Arg(kLargeLevel)->Unit(benchmark::kMillisecond);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
