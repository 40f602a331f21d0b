#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

namespace {

// Broadphase groups: fixed colliders never pair with each other, only with moving things
// and queries. The character capsule sweeps against fixed solids itself and no message passes
// between them, so it pairs only with trigger volumes and bodies.
constexpr int kFixedGroup = 1;
constexpr int kMobileGroup = 2;
constexpr int kQueryGroup = 4;
constexpr int kCapsuleGroup = 8;
constexpr int kFixedTriggerGroup = 16;
constexpr int kAllGroups = -1;
constexpr int kFixedMask = kMobileGroup | kQueryGroup;
constexpr int kFixedTriggerMask = kMobileGroup | kCapsuleGroup | kQueryGroup;
constexpr int kCapsuleMask = kAllGroups & ~kFixedGroup;

constexpr float kMinimumHalfExtent = 0.001f;
constexpr float kMinimumMass = 0.001f;
// Bullet rounds box edges by the margin; a small one keeps queries close to the true box.
constexpr float kBoxMargin = 0.01f;
constexpr float kBoxMarginShare = 0.2f;     // of the smallest half extent, for thin boxes
constexpr float kCcdThresholdShare = 0.5f;  // of the bounding radius
constexpr float kCcdRadiusShare = 0.4f;
// A trigger counts something as inside once the shapes touch (a tiny gap is rounding).
constexpr float kTriggerTouch = 1e-4f;
// A sweep hit whose normal does not face against the motion is a surface being left.
constexpr float kFacingEpsilon = 1e-4f;
constexpr float kReachMargin = 1;

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform pose(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
// A size fit for Bullet: finite and not vanishing.
float usable(float size) { return std::isfinite(size) ? std::max(size, kMinimumHalfExtent) : kMinimumHalfExtent; }

}  // namespace

struct BodyProxy;

// What a Bullet object stands for; its user pointer.
struct PhysicsOwner {
  SceneObject* object = nullptr;
  ColliderProxy* collider = nullptr;  // a collider on its own
  BodyProxy* body = nullptr;          // a body made of its object's solid colliders
};

struct ColliderProxy {
  Collider* collider = nullptr;
  BodyProxy* body = nullptr;  // while it is part of a body's shape
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> standalone;
  PhysicsOwner owner;
  // What was last taken from the scene, to notice changes.
  ColliderGeometry local;     // as the collider gives it, before the object's scale
  ColliderGeometry geometry;  // scaled
  Vec3 position;
  Quat rotation;
  Vec3 centre;  // of the shape in world space
  std::uint64_t syncedAt = 0;  // the transform change count when it was last taken
  bool trigger = false;
  bool mobile = false;
  std::size_t watchIndex = 0;  // in the list of blocked boxes, or of the other colliders
  bool blocked = false;         // its fields are compared as two blocks (see BlockedBox)
  bool measured = false;  // in the list of colliders whose velocity is measured each step
  bool capsule = false;  // a character capsule: its own group, never part of a body
  bool mesh = false;     // a mesh collider: never part of a body
  // Boxes and balls have their fields read directly by the step's scan.
  enum class Kind { Box, Sphere, Other } kind = Kind::Other;
  // Centre at the start of the last step, and the speed it moved at since the step before.
  Vec3 stepStart;
  Vec3 velocity;
};

struct BodyProxy {
  RigidBody* body = nullptr;
  std::vector<ColliderProxy*> parts;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  PhysicsOwner owner;
  Vec3 position;  // as last written to or taken from the transform
  Quat rotation;
  std::uint64_t syncedAt = 0;
  struct Settings {
    float mass = 1;
    bool kinematic = false;
    bool gravity = true;
    float linearDamping = 0;
    float angularDamping = 0;
    bool operator==(const Settings&) const = default;
  } settings;
  Vec3 stepStart;
  Vec3 velocityBeforeStep;

  bool moving() const { return !settings.kinematic; }
};

namespace {

// The collider proxy a Bullet object and compound child index stand for.
ColliderProxy* proxyOf(const btCollisionObject* object, int childIndex) {
  auto* owner = object ? static_cast<PhysicsOwner*>(object->getUserPointer()) : nullptr;
  if (!owner) return nullptr;
  if (owner->collider) return owner->collider;
  if (!owner->body || owner->body->parts.empty()) return nullptr;
  const btCompoundShape& compound = *owner->body->compound;
  const int index = childIndex >= 0 && childIndex < compound.getNumChildShapes() ? childIndex : 0;
  return static_cast<ColliderProxy*>(compound.getChildShape(index)->getUserPointer());
}

// The one collider a Bullet object stands for, or null when it is a body of several.
ColliderProxy* soleProxyOf(const btCollisionObject* object) {
  auto* owner = static_cast<PhysicsOwner*>(object->getUserPointer());
  if (!owner) return nullptr;
  if (owner->collider) return owner->collider;
  return owner->body && owner->body->parts.size() == 1 ? owner->body->parts.front() : nullptr;
}

const PhysicsOwner* ownerOf(const btBroadphaseProxy* proxy) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return object ? static_cast<const PhysicsOwner*>(object->getUserPointer()) : nullptr;
}

bool groupsMatch(const btBroadphaseProxy* a, int group, int mask) {
  return (a->m_collisionFilterGroup & mask) != 0 && (group & a->m_collisionFilterMask) != 0;
}

// Colliders of one object never meet each other (a body and its own trigger).
struct SameObjectFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!groupsMatch(a, b->m_collisionFilterGroup, b->m_collisionFilterMask)) return false;
    const PhysicsOwner* ownerA = ownerOf(a);
    const PhysicsOwner* ownerB = ownerOf(b);
    return !ownerA || !ownerB || ownerA->object != ownerB->object;
  }
};

// The layer, trigger and ignored-object test every query applies.
struct QueryTest {
  std::uint32_t layers;
  TriggerQuery triggers;
  const SceneObject* ignore;

  explicit QueryTest(const QueryFilter& f) : layers(f.layers.bits()), triggers(f.triggers), ignore(f.ignore) {}

  bool accepts(const btBroadphaseProxy* proxy) const {
    if (!groupsMatch(proxy, kQueryGroup, kAllGroups)) return false;
    const PhysicsOwner* owner = ownerOf(proxy);
    if (!owner || !owner->object || owner->object == ignore) return false;
    const int layer = owner->object->layer;
    if (layer < 0 || layer >= LayerMask::kLayerCount || (layers & (1u << layer)) == 0) return false;
    return !(triggers == TriggerQuery::Ignore && owner->collider && owner->collider->trigger);
  }
};

int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

RayHit makeHit(ColliderProxy& proxy, Vec3 point, Vec3 normal, float distance) {
  return {point, normal.normalized(), distance, proxy.collider, &proxy.collider->object()};
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const QueryFilter& filter, bool keepAll) : test(filter), all(keepAll) {
    m_collisionFilterGroup = kQueryGroup;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return test.accepts(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderProxy* proxy = proxyOf(r.m_collisionObject, childIndexOf(r.m_localShapeInfo));
    if (!proxy) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({proxy, r.m_hitFraction, fromBt(normal)});
    if (all) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }

  struct Found {
    ColliderProxy* proxy;
    float fraction;
    Vec3 normal;
  };
  QueryTest test;
  bool all;
  std::vector<Found> hits;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const QueryFilter& filter, Vec3 direction) : test(filter), dir(direction) {
    m_collisionFilterGroup = kQueryGroup;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return test.accepts(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    ColliderProxy* p = proxyOf(r.m_hitCollisionObject, childIndexOf(r.m_localShapeInfo));
    if (!p || dot(fromBt(normal), dir) > -kFacingEpsilon) return m_closestHitFraction;
    proxy = p;
    m_closestHitFraction = r.m_hitFraction;
    hitNormal = fromBt(normal);
    hitPoint = fromBt(r.m_hitPointLocal);  // Bullet reports sweep hit points in world space
    return r.m_hitFraction;
  }

  QueryTest test;
  Vec3 dir;
  ColliderProxy* proxy = nullptr;
  Vec3 hitNormal;
  Vec3 hitPoint;
};

// Walks from a (possibly child or triangle) wrapper up to the shape a collider made.
ColliderProxy* proxyOfWrapper(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (auto* proxy = static_cast<ColliderProxy*>(w->getCollisionShape()->getUserPointer())) return proxy;
  return nullptr;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const QueryFilter& filter, const btCollisionObject& probe) : test(filter), self(probe) {
    m_collisionFilterGroup = kQueryGroup;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return test.accepts(proxy); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const bool probeIsFirst = w0->getCollisionObject() == &self;
    ColliderProxy* other = proxyOfWrapper(probeIsFirst ? w1 : w0);
    if (!other) return 0;
    if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
    // The normal points from the second object to the first.
    Vec3 out = fromBt(cp.m_normalWorldOnB) * -cp.getDistance();
    Vec3 push = probeIsFirst ? out : -out;
    if (push.lengthSquared() > deepest.lengthSquared()) deepest = push;
    return 0;
  }

  QueryTest test;
  const btCollisionObject& self;
  std::vector<ColliderProxy*> found;
  Vec3 deepest;
};

// Wakes every moving body whose box touches `object`'s.
struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    if (auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        body && !body->isStaticOrKinematicObject())
      body->activate(true);
    return true;
  }
};

struct PairKey {
  std::uint64_t a, b;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const {
    return std::hash<std::uint64_t>()(k.a * 0x9e3779b97f4a7c15ull ^ k.b);
  }
};

// Two colliders touching: the lower instance id first.
struct ColliderPair {
  Ref<Collider> a, b;
  PairKey key;
};

ColliderPair makePair(Collider& x, Collider& y) {
  Collider* a = x.instanceId() < y.instanceId() ? &x : &y;
  Collider* b = a == &x ? &y : &x;
  return {a, b, {a->instanceId(), b->instanceId()}};
}

// An ordered set of pairs with quick lookup.
struct PairSet {
  std::vector<ColliderPair> pairs;
  std::unordered_map<PairKey, std::size_t, PairKeyHash> index;

  bool contains(const PairKey& k) const { return index.count(k) > 0; }
  const ColliderPair* find(const PairKey& k) const {
    auto it = index.find(k);
    return it == index.end() ? nullptr : &pairs[it->second];
  }
  bool insert(const ColliderPair& p) {
    if (!index.try_emplace(p.key, pairs.size()).second) return false;
    pairs.push_back(p);
    return true;
  }
  // Takes out every pair with `c`, returning them.
  std::vector<ColliderPair> removeAllWith(const Collider& c) {
    std::vector<ColliderPair> removed;
    const std::uint64_t id = c.instanceId();
    std::erase_if(pairs, [&](const ColliderPair& p) {
      if (p.key.a != id && p.key.b != id) return false;
      removed.push_back(p);
      return true;
    });
    if (!removed.empty()) {
      index.clear();
      for (std::size_t i = 0; i < pairs.size(); ++i) index.emplace(pairs[i].key, i);
    }
    return removed;
  }
};

// Sixteen bytes of a collider, compared at once.
using Block = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t kBlockBytes = sizeof(Block);

Block blockAt(const std::byte* p) {
  Block b;
  std::memcpy(&b, p, kBlockBytes);
  return b;
}

const std::byte* bytesOf(const void* p) { return static_cast<const std::byte*>(p); }

// A box, nearly every collider of a level, whose fields each step compares as two blocks copied
// when they were last taken: one from its centre on, holding the trigger flag as well, and one
// from its size on. The rest of a block is padding or a neighbouring field: a change there
// costs a needless sync, never a missed one. Packed together because every box is looked at
// every step.
struct BlockedBox {
  const std::byte* head;  // the size lies at the same distance from it in every box
  ColliderProxy* proxy;
  Block headCopy;
  Block sizeCopy;
};

// Whether a box's fields fit the two blocks inside the object.
bool fitsBlocks(const BoxCollider& box) {
  const std::byte* head = bytesOf(&box.center);
  const std::byte* end = bytesOf(&box) + sizeof(BoxCollider);
  return bytesOf(&box.trigger) >= head + sizeof(Vec3) && bytesOf(&box.trigger) < head + kBlockBytes &&
         head + kBlockBytes <= end && bytesOf(&box.size) + kBlockBytes <= end;
}

// Two colliders touching after a step, as found in Bullet's manifolds.
struct Touch {
  PairKey key;
  ColliderProxy* a;  // the collider with the lower instance id
  ColliderProxy* b;
  const btPersistentManifold* manifold;
  bool trigger;
};

PairKey keyOf(const ColliderProxy& x, const ColliderProxy& y) {
  const std::uint64_t i = x.collider->instanceId(), j = y.collider->instanceId();
  return i < j ? PairKey{i, j} : PairKey{j, i};
}

bool keyLess(const PairKey& x, const PairKey& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }

struct ContactEntry {
  ColliderPair pair;
  ColliderProxy* a;
  ColliderProxy* b;
  std::vector<Contact> pointsOnA;  // normals towards a
};

template <class F>
void deliver(SceneObject& object, const char* stage, F&& message) {
  const auto& components = object.components();
  for (std::size_t i = 0; i < components.size() && object.activeInHierarchy(); ++i) {
    Component& c = *components[i];
    if (!c.destroyPending()) guarded(c, stage, [&] { message(c); });
  }
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  SameObjectFilter sameObjectFilter;

  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::vector<BlockedBox> boxes;
  std::ptrdiff_t boxSizeFromHead = 0;
  std::vector<ColliderProxy*> others;  // the colliders not in `boxes`
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::uint64_t syncedChanges = 0;
  bool synced = false;
  // Added since the last sync: game code often sets a new collider's fields right after adding it.
  std::vector<ColliderProxy*> fresh;
  std::vector<ColliderProxy*> moving;
  PairSet triggerPairs;
  PairSet contactPairs;
  // Kept between steps so that gathering reuses their storage.
  std::vector<Touch> touches;
  std::vector<std::pair<PairKey, std::size_t>> sortedKeys;
  // The last step's touches as gathered, to notice a step where nothing started or ended.
  std::vector<std::pair<PairKey, bool>> lastTouches;
  bool lastHadRepeats = true;
  bool touchesRepeated = false;  // this step's touches are the last step's
  // Bullet leaves a manifold alone while both its objects rest. When every manifold joined
  // resting objects at the last gather and still does, with nothing added to or taken from the
  // world since, the touches found then still hold.
  std::vector<const btPersistentManifold*> lastManifolds;
  bool manifoldsResting = false;
  std::uint64_t worldEdits = 0;  // objects added to or taken from the Bullet world
  std::uint64_t editsAtGather = 0;
  bool pairsEdited = false;      // a pair was taken out since the last report
  // While a step's messages go out, pairs that end meanwhile wait until the current message
  // has reached both sides, so nobody hears of a leave before the matching enter.
  bool delivering = false;
  std::vector<ColliderPair> pendingExits;

  Impl() {
    world.setGravity(toBt(kDefaultGravity));
    world.getPairCache()->setOverlapFilterCallback(&sameObjectFilter);
    // Every pose written from outside refreshes its box at once; sleeping things keep theirs.
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& b : bodies) world.removeRigidBody(b->rigid.get());
    for (auto& c : colliders)
      if (c->standalone) world.removeCollisionObject(c->standalone.get());
  }

  // ---- shapes ----

  static std::unique_ptr<btCollisionShape> convexShape(const ColliderGeometry& g) {
    switch (g.kind) {
      case ColliderGeometry::Kind::Box: {
        const Vec3 half = g.size * 0.5f;
        const Vec3 safe{usable(half.x), usable(half.y), usable(half.z)};
        auto box = std::make_unique<btBoxShape>(toBt(safe));
        box->setMargin(std::min(kBoxMargin, kBoxMarginShare * std::min({safe.x, safe.y, safe.z})));
        return box;
      }
      case ColliderGeometry::Kind::Sphere:
        return std::make_unique<btSphereShape>(usable(g.radius));
      case ColliderGeometry::Kind::Capsule: {
        const float radius = usable(g.radius);
        const float between = std::max(0.0f, usable(g.height) - 2 * radius);
        if (g.axis == Axis::X) return std::make_unique<btCapsuleShapeX>(radius, between);
        if (g.axis == Axis::Z) return std::make_unique<btCapsuleShapeZ>(radius, between);
        return std::make_unique<btCapsuleShape>(radius, between);
      }
      case ColliderGeometry::Kind::Mesh:
        break;
    }
    return nullptr;
  }

  static void buildShape(ColliderProxy& p) {
    p.triangles.reset();
    p.shape = convexShape(p.geometry);
    if (!p.shape) {
      ColliderGeometry uncentred = p.geometry;
      uncentred.center = Vec3::zero();
      const Triangles mesh = geometryMesh(uncentred);
      if (mesh.indices.size() < 3) {
        p.shape = std::make_unique<btEmptyShape>();
      } else {
        p.triangles = std::make_unique<btTriangleMesh>();
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
          p.triangles->addTriangle(toBt(mesh.positions.at(mesh.indices[i])),
                                   toBt(mesh.positions.at(mesh.indices[i + 1])),
                                   toBt(mesh.positions.at(mesh.indices[i + 2])));
        p.shape = std::make_unique<btBvhTriangleMeshShape>(p.triangles.get(), true);
      }
    }
    p.shape->setUserPointer(&p);
  }

  // ---- colliders ----


  static BodyProxy* registeredBodyOf(const SceneObject& object) {
    for (RigidBody* body : object.getComponents<RigidBody>())
      if (body->m_proxy) return body->m_proxy;
    return nullptr;
  }

  // The body whose shape a collider becomes part of: solid, convex colliders of its object.
  static BodyProxy* bodyTaking(const ColliderProxy& p) {
    if (p.collider->trigger || p.capsule || p.mesh) return nullptr;
    return registeredBodyOf(p.collider->object());
  }

  static Vec3 centreOf(const ColliderProxy& p) { return p.position + p.rotation * p.geometry.center; }

  // Nothing the shape is made from changed since it was last taken: neither the pose (nor a
  // parent's) nor the collider's fields. A collider joins or leaves a body only when the body
  // is added or removed, which rebinds it.
  static bool unchanged(const ColliderProxy& p) {
    const Collider& c = *p.collider;
    return c.transform().lastChange() <= p.syncedAt && c.trigger == p.trigger && c.geometry() == p.local;
  }

  // A pose that is not finite would poison Bullet's broadphase: the last good one stays.
  static bool takePose(const Transform& t, Vec3& position, Quat& rotation) {
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (!finite(p) || !finite(q)) return false;
    position = p;
    rotation = q;
    return true;
  }

  void take(ColliderProxy& p) {
    const Collider& c = *p.collider;
    p.trigger = c.trigger;
    p.local = c.geometry();
    p.geometry = scaledGeometry(p.local, c.transform().lossyScale());
    watch(p);
    takePose(c.transform(), p.position, p.rotation);
    p.centre = centreOf(p);
  }

  void attach(ColliderProxy& p) {
    take(p);
    p.stepStart = p.centre;
    p.velocity = Vec3::zero();
    buildShape(p);
    if (BodyProxy* body = bodyTaking(p)) {
      p.body = body;
      body->parts.push_back(&p);
      rebuildBody(*body);
    } else {
      makeStandalone(p);
    }
  }

  void makeStandalone(ColliderProxy& p) {
    Collider& c = *p.collider;
    p.mobile = p.capsule || registeredBodyOf(c.object()) != nullptr;
    p.owner = {&c.object(), &p, nullptr};
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(p.shape.get());
    object->setUserPointer(&p.owner);
    int flags = p.capsule ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setWorldTransform(pose(p.centre, p.rotation));
    const Group g = groupOf(p);
    // A fixed solid sleeps as Bullet's own static bodies do: its box is not refreshed every
    // step and a body asleep on it is left alone. Trigger volumes stay awake so that they
    // notice a resting body they are placed around.
    if (p.capsule) object->forceActivationState(DISABLE_DEACTIVATION);
    else if (!p.mobile && !p.trigger) object->forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(object.get(), g.group, g.mask);
    ++worldEdits;
    p.standalone = std::move(object);
    if (!p.mobile) wakeAround(*p.standalone);
  }

  struct Group {
    int group;
    int mask;
  };
  static Group groupOf(const ColliderProxy& p) {
    if (p.capsule) return {kCapsuleGroup, kCapsuleMask};
    if (p.mobile) return {kMobileGroup, kAllGroups};
    if (p.trigger) return {kFixedTriggerGroup, kFixedTriggerMask};
    return {kFixedGroup, kFixedMask};
  }

  void detach(ColliderProxy& p) {
    if (p.standalone) {
      wakeAround(*p.standalone);
      world.removeCollisionObject(p.standalone.get());
      p.standalone.reset();
      ++worldEdits;
    }
    if (BodyProxy* body = p.body) {
      std::erase(body->parts, &p);
      p.body = nullptr;
      rebuildBody(*body);
    }
    p.shape.reset();
    p.triangles.reset();
  }

  void rebind(ColliderProxy& p) {
    detach(p);
    attach(p);
  }

  void rebindObject(const SceneObject& object) {
    for (Collider* c : object.getComponents<Collider>())
      if (c->m_proxy) rebind(*c->m_proxy);
  }

  void wakeAround(const btCollisionObject& object) {
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    WakeCallback wake;
    broadphase.aabbTest(low, high, wake);
  }

  void syncCollider(ColliderProxy& p) {
    p.syncedAt = Transform::changeCount();
    const Collider& c = *p.collider;
    if (c.trigger != p.trigger || bodyTaking(p) != p.body) return rebind(p);
    const ColliderGeometry local = c.geometry();
    if (!(local == p.local) || !(scaledGeometry(local, c.transform().lossyScale()) == p.geometry)) return rebind(p);
    p.local = local;  // equal, but the scan compares bits
    watch(p);
    if (!p.standalone) return;
    Vec3 position = p.position;
    Quat rotation = p.rotation;
    if (!takePose(c.transform(), position, rotation) || (position == p.position && rotation == p.rotation)) return;
    p.position = position;
    p.rotation = rotation;
    p.centre = centreOf(p);
    noteMoving(p);
    // The capsule is an awake kinematic object: Bullet wakes whatever it touches by itself.
    if (!p.capsule) wakeAround(*p.standalone);
    p.standalone->setWorldTransform(pose(p.centre, rotation));
    world.updateSingleAabb(p.standalone.get());
    if (!p.capsule) wakeAround(*p.standalone);
  }

  // ---- bodies ----

  static BodyProxy::Settings settingsOf(const RigidBody& r) {
    return {r.mass, r.kinematic, r.gravity, r.linearDamping, r.angularDamping};
  }

  void applySettings(BodyProxy& b) {
    b.settings = settingsOf(*b.body);
    const BodyProxy::Settings& s = b.settings;
    btRigidBody& rigid = *b.rigid;
    const float mass = s.kinematic ? 0.0f : std::max(s.mass, kMinimumMass);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      if (b.compound->getNumChildShapes() > 0)
        b.compound->calculateLocalInertia(mass, inertia);
      else
        inertia = btVector3(1, 1, 1) * mass;
    }
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    int flags =
        rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (s.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    rigid.forceActivationState(s.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rigid.setDeactivationTime(0);
    // Only the gravity flag is ours: Bullet's own defaults (the gyroscopic term) stay.
    const int others = rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    rigid.setFlags(s.gravity ? others : others | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(s.gravity ? world.getGravity() : btVector3(0, 0, 0));
    rigid.setDamping(clamp01(s.linearDamping), clamp01(s.angularDamping));
    btVector3 centre;
    btScalar radius = 0;
    if (b.compound->getNumChildShapes() > 0) b.compound->getBoundingSphere(centre, radius);
    rigid.setCcdMotionThreshold(radius * kCcdThresholdShare);
    rigid.setCcdSweptSphereRadius(radius * kCcdRadiusShare);
  }

  void rebuildBody(BodyProxy& b) {
    if (b.rigid->isInWorld()) world.removeRigidBody(b.rigid.get());
    auto compound = std::make_unique<btCompoundShape>();
    for (ColliderProxy* part : b.parts)
      compound->addChildShape(pose(part->geometry.center, Quat::identity()), part->shape.get());
    b.rigid->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    applySettings(b);
    world.addRigidBody(b.rigid.get(), kMobileGroup, kAllGroups);
    ++worldEdits;
  }

  void syncBody(BodyProxy& b, bool moved = true) {
    b.syncedAt = Transform::changeCount();
    const RigidBody& r = *b.body;
    if (!(settingsOf(r) == b.settings)) {
      world.removeRigidBody(b.rigid.get());
      applySettings(b);
      world.addRigidBody(b.rigid.get(), kMobileGroup, kAllGroups);
      ++worldEdits;
    }
    if (!moved) return;
    Vec3 position = b.position;
    Quat rotation = b.rotation;
    if (!takePose(r.transform(), position, rotation) || (position == b.position && rotation == b.rotation)) return;
    b.position = position;
    b.rotation = rotation;
    const btTransform t = pose(position, rotation);
    b.rigid->setWorldTransform(t);
    if (b.moving()) {
      b.rigid->setInterpolationWorldTransform(t);
      b.rigid->activate(true);
    }
    world.updateSingleAabb(b.rigid.get());
  }

  // ---- stepping ----

  // Whether the fields of a collider other than a blocked box are still those last taken.
  // Boxes and balls are read directly, the rest through their geometry.
  static bool sameFields(const ColliderProxy& p) {
    const Collider& c = *p.collider;
    if (c.trigger != p.trigger || !sameBits(c.center, p.local.center)) return false;
    switch (p.kind) {
      case ColliderProxy::Kind::Box:
        return sameBits(static_cast<const BoxCollider&>(c).size, p.local.size);
      case ColliderProxy::Kind::Sphere:
        return sameBits(static_cast<const SphereCollider&>(c).radius, p.local.radius);
      case ColliderProxy::Kind::Other:
        break;
    }
    return c.geometry() == p.local;
  }

  // Copies a blocked box's fields as they stand, taken with its geometry.
  void watch(ColliderProxy& p) {
    if (!p.blocked) return;
    BlockedBox& b = boxes[p.watchIndex];
    b.headCopy = blockAt(b.head);
    b.sizeCopy = blockAt(b.head + boxSizeFromHead);
  }

  void startWatching(ColliderProxy& p) {
    const auto* box = dynamic_cast<const BoxCollider*>(p.collider);
    p.blocked = box && fitsBlocks(*box);
    if (p.blocked) {
      const std::ptrdiff_t sizeFromHead = bytesOf(&box->size) - bytesOf(&box->center);
      if (boxes.empty()) boxSizeFromHead = sizeFromHead;
      p.blocked = sizeFromHead == boxSizeFromHead;
    }
    if (!p.blocked) {
      p.watchIndex = others.size();
      others.push_back(&p);
      return;
    }
    p.watchIndex = boxes.size();
    BlockedBox entry{};
    entry.head = bytesOf(&box->center);
    entry.proxy = &p;
    boxes.push_back(entry);
  }

  void stopWatching(ColliderProxy& p) {
    if (!p.blocked) {
      others[p.watchIndex] = others.back();
      others[p.watchIndex]->watchIndex = p.watchIndex;
      others.pop_back();
      return;
    }
    boxes[p.watchIndex] = boxes.back();
    boxes[p.watchIndex].proxy->watchIndex = p.watchIndex;
    boxes.pop_back();
  }

  // Bit for bit, which is quicker than comparing floats; the copy is always taken from the field.
  template <class T>
  static bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }

  // Every collider's fields, and the poses of those that moved since the last look. The pass
  // over the boxes runs every step, so it makes no calls and tests nothing else.
  void syncAll() {
    const bool moved = !synced || Transform::changeCount() != syncedChanges;
    // Syncing rebuilds entries in place but never adds or removes any.
    if (moved)
      for (std::size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i]->collider->transform().lastChange() > colliders[i]->syncedAt) syncCollider(*colliders[i]);
    const BlockedBox* const box = boxes.data();
    const std::size_t count = boxes.size();
    const std::ptrdiff_t sizeFromHead = boxSizeFromHead;
    for (std::size_t i = 0; i < count; ++i) {
      const BlockedBox& b = box[i];
      const Block differs = (blockAt(b.head) ^ b.headCopy) | (blockAt(b.head + sizeFromHead) ^ b.sizeCopy);
      if ((differs[0] | differs[1]) != 0) syncCollider(*b.proxy);
    }
    for (std::size_t i = 0; i < others.size(); ++i)
      if (!sameFields(*others[i])) syncCollider(*others[i]);
    for (auto& b : bodies) syncBody(*b, moved);
    syncedChanges = Transform::changeCount();
    synced = true;
    fresh.clear();
  }

  // Before a query: only what moved since it was last taken, and colliders just added.
  void syncIfMoved() {
    if (!synced) return syncAll();
    if (Transform::changeCount() != syncedChanges) {
      for (std::size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i]->collider->transform().lastChange() > colliders[i]->syncedAt) syncCollider(*colliders[i]);
      for (auto& b : bodies)
        if (b->body->transform().lastChange() > b->syncedAt) syncBody(*b);
      syncedChanges = Transform::changeCount();
    }
    for (std::size_t i = 0; i < fresh.size(); ++i) syncCollider(*fresh[i]);
    fresh.clear();
  }

  // When the one transform change since the last look was `object` moving itself (the
  // character capsule after a move), only its colliders and body have to be taken again, not
  // every collider of the level.
  void takeOwnMove(const SceneObject& object) {
    const std::uint64_t latest = Transform::changeCount();
    const Transform& t = object.transform();
    const bool ownMove = synced && fresh.empty() && syncedChanges + 1 == latest && t.lastChange() == latest &&
                         t.childCount() == 0 && (!t.parent() || t.parent()->lastChange() < latest);
    if (!ownMove) return;
    for (const auto& component : object.components()) {
      if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->m_proxy) syncCollider(*c->m_proxy);
      if (auto* b = dynamic_cast<RigidBody*>(component.get()); b && b->m_proxy) syncBody(*b->m_proxy);
    }
    syncedChanges = latest;
  }

  // A collider whose centre moves is measured until it has stood still for a whole step.
  void noteMoving(ColliderProxy& p) {
    if (p.measured) return;
    p.measured = true;
    moving.push_back(&p);
  }

  void measureVelocities(float dt) {
    const float inverse = dt > 0 ? 1 / dt : 0;
    std::erase_if(moving, [&](ColliderProxy* p) {
      p->velocity = (p->centre - p->stepStart) * inverse;
      p->stepStart = p->centre;
      p->measured = p->velocity != Vec3::zero();
      return !p->measured;
    });
    for (auto& b : bodies) {
      b->velocityBeforeStep =
          b->moving() ? fromBt(b->rigid->getLinearVelocity()) : (b->position - b->stepStart) * inverse;
      b->stepStart = b->position;
    }
  }

  void writeBack() {
    // Colliders on the children of a moved body are left to the next look at every pose.
    bool childrenMoved = false;
    for (auto& b : bodies) {
      if (!b->moving() || !b->rigid->isActive()) continue;
      const btTransform& t = b->rigid->getWorldTransform();
      Transform& transform = b->body->transform();
      transform.setPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
      b->position = transform.position();
      b->rotation = transform.rotation();
      childrenMoved = childrenMoved || transform.childCount() > 0;
      for (Collider* c : b->body->object().getComponents<Collider>())
        if (c->m_proxy && c->m_proxy->standalone) syncCollider(*c->m_proxy);
    }
    if (!childrenMoved) syncedChanges = Transform::changeCount();
  }

  Vec3 velocityOf(const ColliderProxy& p) const { return p.body ? p.body->velocityBeforeStep : p.velocity; }

  static bool movingBody(const ColliderProxy& p) { return p.body && p.body->moving(); }

  // The colliders each manifold has touching, once per pair, in the order first found. Only
  // keys and pointers are taken here: a step where nothing starts or ends allocates nothing.
  void gather() {
    touchesRepeated = restingSinceLastGather();
    if (touchesRepeated) return;
    noteManifolds();
    touches.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      // Most manifolds join two single colliders: their proxies are looked up once.
      ColliderProxy* const onlyA = soleProxyOf(m->getBody0());
      ColliderProxy* const onlyB = soleProxyOf(m->getBody1());
      ColliderProxy* lastA = nullptr;
      ColliderProxy* lastB = nullptr;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        ColliderProxy* a = onlyA ? onlyA : proxyOf(m->getBody0(), pt.m_index0);
        ColliderProxy* b = onlyB ? onlyB : proxyOf(m->getBody1(), pt.m_index1);
        if (!a || !b || (a == lastA && b == lastB) || &a->collider->object() == &b->collider->object()) continue;
        const bool trigger = a->trigger || b->trigger;
        if (trigger ? pt.getDistance() > kTriggerTouch : !movingBody(*a) && !movingBody(*b)) continue;
        lastA = a;
        lastB = b;
        const PairKey key = keyOf(*a, *b);
        const bool swapped = key.a != a->collider->instanceId();
        touches.push_back({key, swapped ? b : a, swapped ? a : b, m, trigger});
      }
    }
    touchesRepeated = !lastHadRepeats && sameAsLast();
    if (touchesRepeated) return;
    lastTouches.clear();
    for (const Touch& t : touches) lastTouches.push_back({t.key, t.trigger});
    // A pair found again in a later manifold keeps its first place.
    sortKeys();
    for (std::size_t i = 1; i < sortedKeys.size(); ++i)
      if (sortedKeys[i].first == sortedKeys[i - 1].first) touches[sortedKeys[i].second].manifold = nullptr;
    lastHadRepeats = std::erase_if(touches, [](const Touch& t) { return !t.manifold; }) > 0;
    if (lastHadRepeats) sortKeys();
  }

  static bool resting(const btPersistentManifold& m) { return !m.getBody0()->isActive() && !m.getBody1()->isActive(); }

  bool restingSinceLastGather() const {
    const int count = dispatcher.getNumManifolds();
    if (!manifoldsResting || worldEdits != editsAtGather || static_cast<std::size_t>(count) != lastManifolds.size())
      return false;
    for (int i = 0; i < count; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m != lastManifolds[i] || !resting(*m)) return false;
    }
    return true;
  }

  void noteManifolds() {
    lastManifolds.clear();
    manifoldsResting = true;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      lastManifolds.push_back(m);
      manifoldsResting = manifoldsResting && resting(*m);
    }
    editsAtGather = worldEdits;
  }

  // The same touches in the same order as last step, none found twice: the sorted keys still
  // hold and the known pairs are those touching.
  bool sameAsLast() const {
    if (touches.size() != lastTouches.size()) return false;
    for (std::size_t i = 0; i < touches.size(); ++i)
      if (!(touches[i].key == lastTouches[i].first) || touches[i].trigger != lastTouches[i].second) return false;
    return true;
  }

  void sortKeys() {
    sortedKeys.clear();
    for (std::size_t i = 0; i < touches.size(); ++i) sortedKeys.push_back({touches[i].key, i});
    std::sort(sortedKeys.begin(), sortedKeys.end(),
              [](auto& x, auto& y) { return keyLess(x.first, y.first) || (x.first == y.first && x.second < y.second); });
  }

  bool touchingNow(const PairKey& key, bool trigger) const {
    auto it = std::lower_bound(sortedKeys.begin(), sortedKeys.end(), key,
                               [](auto& entry, const PairKey& k) { return keyLess(entry.first, k); });
    for (; it != sortedKeys.end() && it->first == key; ++it)
      if (touches[it->second].trigger == trigger) return true;
    return false;
  }

  // The points of a newly touching pair, normals towards its first collider.
  static std::vector<Contact> pointsOf(const Touch& t) {
    std::vector<Contact> points;
    const btPersistentManifold& m = *t.manifold;
    for (int k = 0; k < m.getNumContacts(); ++k) {
      const btManifoldPoint& pt = m.getContactPoint(k);
      ColliderProxy* a = proxyOf(m.getBody0(), pt.m_index0);
      ColliderProxy* b = proxyOf(m.getBody1(), pt.m_index1);
      const bool swapped = a == t.b && b == t.a;
      if (!swapped && !(a == t.a && b == t.b)) continue;
      // The manifold normal points from body1 to body0.
      const Vec3 towardsFirst = fromBt(pt.m_normalWorldOnB);
      points.push_back({fromBt(swapped ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB()),
                        swapped ? -towardsFirst : towardsFirst, pt.getDistance()});
    }
    return points;
  }

  void deliverTrigger(const ColliderPair& pair, void (Component::*message)(Collider&), const char* stage) {
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    if (!a || !b) return;
    deliver(a->object(), stage, [&](Component& c) { (c.*message)(*b); });
    if (pair.b.get() && pair.a.get()) deliver(b->object(), stage, [&](Component& c) { (c.*message)(*a); });
  }

  void leave(std::vector<ColliderPair> pairs) {
    if (delivering) {
      pendingExits.insert(pendingExits.end(), pairs.begin(), pairs.end());
      return;
    }
    for (const ColliderPair& p : pairs) deliverTrigger(p, &Component::onTriggerExit, "onTriggerExit");
  }

  void flushExits() {
    while (!pendingExits.empty()) {
      const ColliderPair p = pendingExits.front();
      pendingExits.erase(pendingExits.begin());
      deliverTrigger(p, &Component::onTriggerExit, "onTriggerExit");
    }
  }

  void deliverContact(const ContactEntry& e) {
    Collider* a = e.pair.a.get();
    Collider* b = e.pair.b.get();
    if (!a || !b) return;
    const Vec3 relative = velocityOf(*e.a) - velocityOf(*e.b);
    Collision forA{b, &b->object(), b->attachedBody(), relative, e.pointsOnA};
    Collision forB{a, &a->object(), a->attachedBody(), -relative, e.pointsOnA};
    for (Contact& p : forB.contacts) p.normal = -p.normal;
    deliver(a->object(), "onContactEnter", [&](Component& c) { c.onContactEnter(forA); });
    if (e.pair.a.get() && e.pair.b.get())
      deliver(b->object(), "onContactEnter", [&](Component& c) { c.onContactEnter(forB); });
  }

  // The pairs of one kind touching now, reusing the pairs already known; those that began
  // are added to `began`. Returns whether the set differs from `known`.
  bool renew(const PairSet& known, bool trigger, PairSet& now, std::vector<const Touch*>& began) {
    bool changed = false;
    std::size_t count = 0;
    for (const Touch& t : touches) {
      if (t.trigger != trigger) continue;
      ++count;
      if (!known.contains(t.key)) {
        began.push_back(&t);
        changed = true;
      }
    }
    changed = changed || count != known.pairs.size();
    if (!changed) return false;
    for (const Touch& t : touches) {
      if (t.trigger != trigger) continue;
      const ColliderPair* old = known.find(t.key);
      now.insert(old ? *old : makePair(*t.a->collider, *t.b->collider));
    }
    return true;
  }

  void report() {
    gather();
    // Nothing started or ended: every known trigger pair stays and no contact begins.
    const bool unchanged = touchesRepeated && !pairsEdited;
    pairsEdited = false;
    std::vector<const Touch*> enteredTriggers;
    std::vector<const Touch*> touched;
    std::vector<ColliderPair> left;
    if (!unchanged)
      for (const ColliderPair& p : triggerPairs.pairs)
        if (!touchingNow(p.key, true)) left.push_back(p);
    PairSet triggers;
    if (!unchanged && renew(triggerPairs, true, triggers, enteredTriggers)) triggerPairs = std::move(triggers);
    std::vector<std::pair<ColliderPair, bool>> present;  // true: entered this step
    for (const ColliderPair& p : triggerPairs.pairs)
      present.emplace_back(p, std::any_of(enteredTriggers.begin(), enteredTriggers.end(),
                                          [&](const Touch* t) { return t->key == p.key; }));
    PairSet contacts;
    if (!unchanged && renew(contactPairs, false, contacts, touched)) contactPairs = std::move(contacts);
    std::vector<ContactEntry> entries;
    for (const Touch* t : touched)
      entries.push_back({*contactPairs.find(t->key), t->a, t->b, pointsOf(*t)});

    // Messages may disable colliders: a pair that ended in the meantime gets no enter or stay.
    delivering = true;
    for (const ColliderPair& p : left) {
      deliverTrigger(p, &Component::onTriggerExit, "onTriggerExit");
      flushExits();
    }
    for (const auto& [p, entered] : present) {
      if (!triggerPairs.contains(p.key)) continue;
      if (entered)
        deliverTrigger(p, &Component::onTriggerEnter, "onTriggerEnter");
      else
        deliverTrigger(p, &Component::onTriggerStay, "onTriggerStay");
      flushExits();
    }
    for (const ContactEntry& e : entries) {
      if (contactPairs.contains(e.pair.key)) deliverContact(e);
      flushExits();
    }
    delivering = false;
  }

  // ---- queries ----

  // How far a ray must reach to leave every collider behind.
  float reach(Vec3 origin) const {
    btVector3 low, high;
    broadphase.getBroadphaseAabb(low, high);
    float farthest = 0;
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 p{(corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                   (corner & 4) ? high.z() : low.z()};
      farthest = std::max(farthest, distance(origin, p));
    }
    return farthest + kReachMargin;
  }

  // Direction normalised and length made finite; false when there is nothing to cast.
  bool prepareCast(Vec3 origin, Vec3& direction, float& length) {
    direction = direction.normalized();
    if (!finite(origin) || direction == Vec3::zero() || std::isnan(length) || length <= 0 || colliders.empty())
      return false;
    syncIfMoved();
    length = std::min(length, reach(origin));
    return true;
  }

  std::vector<RayCallback::Found> castRay(Vec3 origin, Vec3 direction, float length, const QueryFilter& filter,
                                          bool all) {
    RayCallback callback(filter, all);
    world.rayTest(toBt(origin), toBt(origin + direction * length), callback);
    return std::move(callback.hits);
  }

  std::optional<RayHit> sweep(const btConvexShape& shape, Quat rotation, Vec3 origin, Vec3 direction, float maxDistance,
                              const QueryFilter& filter) {
    float length = maxDistance;
    if (!prepareCast(origin, direction, length)) return std::nullopt;
    SweepCallback callback(filter, direction);
    world.convexSweepTest(&shape, pose(origin, rotation), pose(origin + direction * length, rotation), callback);
    if (!callback.proxy) return std::nullopt;
    return makeHit(*callback.proxy, callback.hitPoint, callback.hitNormal, callback.m_closestHitFraction * length);
  }

  OverlapCallback overlap(btCollisionShape& shape, Vec3 position, Quat rotation, const QueryFilter& filter) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose(position, rotation));
    OverlapCallback callback(filter, probe);
    if (finite(position) && !colliders.empty()) {
      syncIfMoved();
      world.contactTest(&probe, callback);
    }
    return callback;
  }

  // A capsule shape between two end centres, and the rotation that lays its y axis along them.
  static btCapsuleShape capsuleBetween(Vec3 end1, Vec3 end2, float radius, Quat& rotation, Vec3& middle) {
    const Vec3 axis = end2 - end1;
    rotation = axis.length() > kEpsilon ? Quat::fromTo(Vec3::up(), axis.normalized()) : Quat::identity();
    middle = (end1 + end2) * 0.5f;
    return btCapsuleShape(usable(radius), axis.length());
  }
};

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return fromBt(m->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
  if (!finite(g)) return;
  m->world.setGravity(toBt(g));
  for (auto& b : m->bodies) m->applySettings(*b);
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter) {
  if (!m->prepareCast(origin, direction, maxDistance)) return std::nullopt;
  auto hits = m->castRay(origin, direction, maxDistance, filter, false);
  if (hits.empty()) return std::nullopt;
  const auto& nearest =
      *std::min_element(hits.begin(), hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
  const float distance = nearest.fraction * maxDistance;
  return makeHit(*nearest.proxy, origin + direction * distance, nearest.normal, distance);
}

std::vector<RayHit> PhysicsWorld::raycastThrough(Vec3 origin, Vec3 direction, float maxDistance,
                                                 const QueryFilter& filter) {
  std::vector<RayHit> out;
  if (!m->prepareCast(origin, direction, maxDistance)) return out;
  auto hits = m->castRay(origin, direction, maxDistance, filter, true);
  std::sort(hits.begin(), hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
  for (const auto& h : hits) {
    // A mesh reports each triangle the ray crosses; a collider appears once, at its nearest.
    if (std::any_of(out.begin(), out.end(), [&](const RayHit& r) { return r.collider == h.proxy->collider; })) continue;
    const float distance = h.fraction * maxDistance;
    out.push_back(makeHit(*h.proxy, origin + direction * distance, h.normal, distance));
  }
  return out;
}

std::optional<RayHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               const QueryFilter& filter) {
  if (!std::isfinite(radius)) return std::nullopt;
  btSphereShape sphere(usable(radius));
  return m->sweep(sphere, Quat::identity(), origin, direction, maxDistance, filter);
}

std::optional<RayHit> PhysicsWorld::capsuleCast(Vec3 end1, Vec3 end2, float radius, Vec3 direction, float maxDistance,
                                                const QueryFilter& filter) {
  if (!std::isfinite(radius) || !finite(end1) || !finite(end2)) return std::nullopt;
  Quat rotation;
  Vec3 middle;
  btCapsuleShape capsule = Impl::capsuleBetween(end1, end2, radius, rotation, middle);
  return m->sweep(capsule, rotation, middle, direction, maxDistance, filter);
}

std::vector<Collider*> PhysicsWorld::sphereOverlap(Vec3 center, float radius, const QueryFilter& filter) {
  std::vector<Collider*> out;
  if (!std::isfinite(radius)) return out;
  btSphereShape sphere(usable(radius));
  for (ColliderProxy* p : m->overlap(sphere, center, Quat::identity(), filter).found) out.push_back(p->collider);
  return out;
}

Vec3 PhysicsWorld::capsulePushOut(Vec3 end1, Vec3 end2, float radius, const QueryFilter& filter) {
  if (!std::isfinite(radius) || !finite(end1) || !finite(end2)) return Vec3::zero();
  Quat rotation;
  Vec3 middle;
  btCapsuleShape capsule = Impl::capsuleBetween(end1, end2, radius, rotation, middle);
  QueryFilter solid = filter;
  solid.triggers = TriggerQuery::Ignore;
  return m->overlap(capsule, middle, rotation, solid).deepest;
}

void PhysicsWorld::add(Collider& collider) {
  if (collider.m_proxy) return;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->collider = &collider;
  proxy->capsule = dynamic_cast<CharacterCapsule*>(&collider) != nullptr;
  proxy->mesh = dynamic_cast<MeshCollider*>(&collider) != nullptr;
  proxy->kind = dynamic_cast<BoxCollider*>(&collider)      ? ColliderProxy::Kind::Box
                : dynamic_cast<SphereCollider*>(&collider) ? ColliderProxy::Kind::Sphere
                                                           : ColliderProxy::Kind::Other;
  collider.m_proxy = proxy.get();
  m->startWatching(*proxy);
  m->colliders.push_back(std::move(proxy));
  m->attach(*collider.m_proxy);
  m->fresh.push_back(collider.m_proxy);
}

void PhysicsWorld::remove(Collider& collider) {
  ColliderProxy* proxy = collider.m_proxy;
  if (!proxy) return;
  m->detach(*proxy);
  collider.m_proxy = nullptr;
  std::erase(m->fresh, proxy);
  std::erase(m->moving, proxy);
  m->stopWatching(*proxy);
  std::erase_if(m->colliders, [&](const std::unique_ptr<ColliderProxy>& p) { return p.get() == proxy; });
  m->pairsEdited = true;
  m->contactPairs.removeAllWith(collider);
  m->leave(m->triggerPairs.removeAllWith(collider));
}

void PhysicsWorld::add(RigidBody& body) {
  if (body.m_proxy) return;
  SceneObject& object = body.object();
  if (Impl::registeredBodyOf(object)) {
    engine().log().error(body.describe() + ": the object already has a body; this one is ignored");
    return;
  }
  auto proxy = std::make_unique<BodyProxy>();
  BodyProxy& b = *proxy;
  b.body = &body;
  b.owner = {&object, nullptr, &b};
  b.compound = std::make_unique<btCompoundShape>();
  b.rigid = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, b.compound.get()));
  b.rigid->setUserPointer(&b.owner);
  Impl::takePose(body.transform(), b.position, b.rotation);
  b.stepStart = b.position;
  const btTransform t = pose(b.position, b.rotation);
  b.rigid->setWorldTransform(t);
  b.rigid->setInterpolationWorldTransform(t);
  body.m_proxy = &b;
  m->bodies.push_back(std::move(proxy));
  // Taking the object's colliders builds the body's shape and puts it in the world; it goes in
  // empty only when there are none, so the broadphase sees it enter once.
  m->rebindObject(object);
  if (!b.rigid->isInWorld()) m->rebuildBody(b);
  b.rigid->setLinearVelocity(toBt(body.m_velocity));
  b.rigid->setAngularVelocity(toBt(body.m_angularVelocity * kDegToRad));
}

void PhysicsWorld::remove(RigidBody& body) {
  BodyProxy* b = body.m_proxy;
  if (!b) return;
  body.m_velocity = fromBt(b->rigid->getLinearVelocity());
  body.m_angularVelocity = fromBt(b->rigid->getAngularVelocity()) * kRadToDeg;
  m->world.removeRigidBody(b->rigid.get());
  ++m->worldEdits;
  m->wakeAround(*b->rigid);
  for (ColliderProxy* part : b->parts) part->body = nullptr;
  body.m_proxy = nullptr;
  std::erase_if(m->bodies, [&](const std::unique_ptr<BodyProxy>& p) { return p.get() == b; });
  m->rebindObject(body.object());
}

void PhysicsWorld::refresh(Collider& collider) {
  if (!collider.m_proxy) return;
  m->syncCollider(*collider.m_proxy);
  m->takeOwnMove(collider.object());
}

std::size_t PhysicsWorld::colliderCount() const { return m->colliders.size(); }

std::size_t PhysicsWorld::bodyCount() const { return m->bodies.size(); }

void PhysicsWorld::physicsStep(float dt) {
  m->syncAll();
  m->measureVelocities(dt);
  m->world.stepSimulation(dt, 0);
  m->writeBack();
  m->report();
}

// ---- body state for RigidBody ----

Vec3 PhysicsWorld::velocity(const RigidBody& body) const {
  return body.m_proxy ? fromBt(body.m_proxy->rigid->getLinearVelocity()) : body.m_velocity;
}

Vec3 PhysicsWorld::angularVelocity(const RigidBody& body) const {
  return body.m_proxy ? fromBt(body.m_proxy->rigid->getAngularVelocity()) * kRadToDeg : body.m_angularVelocity;
}

void PhysicsWorld::setVelocities(RigidBody& body, Vec3 velocity, Vec3 degreesPerSecond) {
  if (!body.m_proxy) return;
  btRigidBody& rigid = *body.m_proxy->rigid;
  rigid.setLinearVelocity(toBt(velocity));
  rigid.setAngularVelocity(toBt(degreesPerSecond * kDegToRad));
  rigid.activate(true);
}

void PhysicsWorld::push(RigidBody& body, Vec3 amount, bool impulse) {
  if (!body.m_proxy || !finite(amount)) return;
  btRigidBody& rigid = *body.m_proxy->rigid;
  if (impulse)
    rigid.applyCentralImpulse(toBt(amount));
  else
    rigid.applyCentralForce(toBt(amount));
  rigid.activate(true);
}

void PhysicsWorld::wakeUp(RigidBody& body) {
  if (body.m_proxy) body.m_proxy->rigid->activate(true);
}

bool PhysicsWorld::sleeping(const RigidBody& body) const {
  return body.m_proxy && body.m_proxy->rigid->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace platform
