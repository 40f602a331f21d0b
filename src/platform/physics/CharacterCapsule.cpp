#include "platform/physics/CharacterCapsule.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

static const Registration<CharacterCapsule> characterCapsuleType("CharacterCapsule", [](auto& t) {
  t.template base<Collider>();
  t.field("height", &CharacterCapsule::height);
  t.field("radius", &CharacterCapsule::radius);
  t.field("slopeLimit", &CharacterCapsule::slopeLimit);
  t.field("stepOffset", &CharacterCapsule::stepOffset);
  t.field("skinWidth", &CharacterCapsule::skinWidth);
});

namespace {

constexpr int kSlideIterations = 4;
constexpr int kPushOutIterations = 4;
constexpr float kShortestMove = 1e-5f;
constexpr float kClimbTolerance = 1e-3f;
constexpr float kPushOutTolerance = 1e-4f;
constexpr float kWalkableTolerance = 1e-4f;
// Below this the move grazes the surface; backing off a whole skin along it would stall.
constexpr float kShallowestFacing = 0.2f;
// The surface under a contact is probed by a short ray from just above and inside it, so
// that the edge of a step reads as the step's top rather than as a steep slope.
constexpr float kProbeHeight = 0.05f;
constexpr float kProbeInset = 0.01f;
// Standing up into an overlap shallower than this share of the radius is left to the push out.
constexpr float kShallowOverlapShare = 0.25f;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 horizontal(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

// The capsule as it stands in the world during one move.
struct CharacterCapsule::Shape {
  float radius;
  float halfSegment;  // from the centre to each end ball's centre
  float skin;
  float stepOffset;
  QueryFilter solids;
  PhysicsWorld* world;

  std::optional<RayHit> sweep(Vec3 centre, Vec3 direction, float distance) const {
    const Vec3 half = Vec3::up() * halfSegment;
    return world->capsuleCast(centre - half, centre + half, radius, direction, distance, solids);
  }
};

struct CharacterCapsule::Pass {
  struct Touch {
    Collider* collider;
    Vec3 point;
    Vec3 normal;
  };
  Vec3 end;
  float feet = 0;  // height of the capsule's bottom where the move began
  MoveFlags flags = MoveFlags::None;
  std::vector<Touch> touches;
  bool landed = false;          // the downward phase touched something
  bool landedWalkable = false;  // and the first thing was walkable ground
};

ColliderGeometry CharacterCapsule::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Capsule;
  g.center = m_shapeCenter;
  g.radius = radius;
  g.height = m_shapeHeight;
  g.axis = Axis::Y;
  return g;
}

void CharacterCapsule::onEnable() {
  // Placed by level data or code while it was off: it takes its fields as they are.
  m_shapeHeight = height;
  m_shapeCenter = center;
  Collider::onEnable();
  engine().steppedPoses().track(transform());
}

void CharacterCapsule::onDisable() {
  engine().steppedPoses().untrack(transform());
  Collider::onDisable();
}

// Takes the fields' shape when it overlaps solids no deeper than the move's push out leaves
// at once (an edge grazed while standing up beside it); otherwise moves each end ball from
// where it is to where the fields put it, stopping a skin short of anything in the way. The
// shape it reaches is the one the world sees.
void CharacterCapsule::growTowardsFields(PhysicsWorld& world) {
  if (m_shapeHeight == height && m_shapeCenter == center) return;
  const float oldHeight = m_shapeHeight;
  const Vec3 oldCenter = m_shapeCenter;
  m_shapeHeight = height;
  m_shapeCenter = center;
  const Shape wanted = shape(world);
  const Vec3 wantedCentre = worldCenter();
  m_shapeHeight = oldHeight;
  m_shapeCenter = oldCenter;
  const Shape now = shape(world);
  const Vec3 nowCentre = worldCenter();
  const Vec3 half = Vec3::up() * wanted.halfSegment;
  const float overlap =
      world.capsulePushOut(wantedCentre - half, wantedCentre + half, wanted.radius, wanted.solids).length();
  if (overlap <= wanted.radius * kShallowOverlapShare) {
    m_shapeHeight = height;
    m_shapeCenter = center;
    world.refresh(*this);
    return;
  }

  const Vec3 up = Vec3::up();
  bool blocked = false;
  const auto reach = [&](Vec3 from, Vec3 to) {
    const Vec3 way = to - from;
    const float length = way.length();
    if (length <= kShortestMove) return to;
    const auto hit = world.sphereCast(from, wanted.radius, way / length, length + wanted.skin, wanted.solids);
    if (!hit) return to;
    blocked = true;
    return from + way / length * clamp(hit->distance - wanted.skin, 0.0f, length);
  };
  const Vec3 bottom = reach(nowCentre - up * now.halfSegment, wantedCentre - up * wanted.halfSegment);
  const Vec3 top = reach(nowCentre + up * now.halfSegment, wantedCentre + up * wanted.halfSegment);
  if (!blocked) {
    m_shapeHeight = height;
    m_shapeCenter = center;
    world.refresh(*this);
    return;
  }
  const Vec3 objectScale = transform().lossyScale();
  const float verticalScale = std::max(std::fabs(objectScale.y), kShortestMove);
  // Back into the object's space: the middle of the ends and the length between them.
  const Vec3 offset = transform().rotation().inverse() * ((bottom + top) * 0.5f - transform().position());
  m_shapeCenter = {center.x, offset.y / (objectScale.y != 0 ? objectScale.y : 1), center.z};
  m_shapeHeight = std::min(height, (distance(bottom, top) + 2 * wanted.radius) / verticalScale);
  world.refresh(*this);
}

CharacterCapsule::Shape CharacterCapsule::shape(PhysicsWorld& world) const {
  const ColliderGeometry g = worldGeometry();
  Shape s;
  s.radius = std::max(g.radius, kShortestMove);
  s.halfSegment = std::max(0.0f, g.height * 0.5f - s.radius);
  s.skin = std::max(0.0f, skinWidth);
  s.stepOffset = std::max(0.0f, stepOffset);
  s.solids = {LayerMask::everything(), TriggerQuery::Ignore, &object()};
  s.world = &world;
  return s;
}

bool CharacterCapsule::withinStep(const Shape& s, const Pass& pass, Vec3 point) const {
  return point.y <= pass.feet + s.stepOffset + kWalkableTolerance;
}

bool CharacterCapsule::walkable(Vec3 normal) const {
  return normal.y >= std::cos(clamp(slopeLimit, 0.0f, 90.0f) * kDegToRad) - kWalkableTolerance;
}

MoveFlags CharacterCapsule::move(Vec3 delta) {
  if (!isActiveAndEnabled() || !finite(delta)) return MoveFlags::None;
  PhysicsWorld& world = engine().system<PhysicsWorld>();
  world.refresh(*this);
  growTowardsFields(world);
  const Shape s = shape(world);
  const Vec3 start = worldCenter();
  const Vec3 from = pushOut(s, start);
  const float lift = isGrounded() && horizontal(delta).length() > kShortestMove ? s.stepOffset : 0.0f;
  Pass pass = attempt(s, from, delta, lift);
  // Coming down from the lift onto ground too steep to walk is climbing a slope: walk flat.
  if (lift > 0 && pass.landed && !pass.landedWalkable) pass = attempt(s, from, delta, 0);
  // The lift raises the head into overhangs the body fits under (a door's lintel): walking flat
  // wins when it gets further.
  if (lift > 0 && any(pass.flags & MoveFlags::Sides)) {
    const Pass flat = attempt(s, from, delta, 0);
    if (horizontal(flat.end - from).length() > horizontal(pass.end - from).length() + kShortestMove) pass = flat;
  }

  transform().setPosition(transform().position() + (pass.end - start));
  world.refresh(*this);
  const Clock& clock = engine().clock();
  const float frameTime = engine().inPhysicsStep() ? clock.fixedDeltaTime() : clock.deltaTime();
  m_velocity = frameTime > 0 ? (pass.end - start) / frameTime : Vec3::zero();
  m_flags = pass.flags;
  report(pass, delta);
  return m_flags;
}

// Out of what the capsule overlaps along the contact normals, by at most a radius per move so
// that a deep overlap is left over a few frames instead of in one jump.
Vec3 CharacterCapsule::pushOut(const Shape& s, Vec3 centre) const {
  const Vec3 half = Vec3::up() * s.halfSegment;
  float budget = s.radius;
  for (int i = 0; i < kPushOutIterations && budget > kPushOutTolerance; ++i) {
    const Vec3 push = s.world->capsulePushOut(centre - half, centre + half, s.radius, s.solids);
    const float length = push.length();
    if (length < kPushOutTolerance) break;
    const float taken = std::min(length, budget);
    centre += push * (taken / length);
    budget -= taken;
  }
  return centre;
}

// Up by the rise asked for plus the step lift, across, then down by the fall plus whatever
// of the lift was used.
CharacterCapsule::Pass CharacterCapsule::attempt(const Shape& s, Vec3 start, Vec3 delta, float lift) const {
  Pass pass;
  pass.feet = start.y - s.halfSegment - s.radius;
  Vec3 p = start;
  const float rise = std::max(delta.y, 0.0f);
  const float fall = std::max(-delta.y, 0.0f);
  float lifted = 0;
  if (rise + lift > kShortestMove) {
    const Vec3 raised = slide(s, p, Vec3::up() * (rise + lift), Phase::Up, rise, pass);
    lifted = std::max(0.0f, raised.y - p.y - rise);
    p = raised;
  }
  const Vec3 across = horizontal(delta);
  if (across.length() > kShortestMove) p = slide(s, p, across, Phase::Side, 0, pass);
  if (fall + lifted > kShortestMove) p = slide(s, p, Vec3::up() * -(fall + lifted), Phase::Down, 0, pass);
  pass.end = p;
  return pass;
}

Vec3 CharacterCapsule::slide(const Shape& s, Vec3 from, Vec3 displacement, Phase phase, float requested,
                             Pass& pass) const {
  Vec3 p = from;
  Vec3 remaining = displacement;
  float travelled = 0;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = remaining.length();
    if (length <= kShortestMove) break;
    const Vec3 direction = remaining / length;
    // Looking a skin further finds what the capsule already rests against.
    const std::optional<RayHit> hit = s.sweep(p, direction, length + s.skin);
    if (!hit) {
      p += remaining;
      break;
    }
    const Vec3 normal = hit->normal;
    // Stop a skin short of the surface, measured along its normal.
    const float facing = std::max(-dot(direction, normal), kShallowestFacing);
    const float travel = clamp(hit->distance - s.skin / facing, 0.0f, length);
    p += direction * travel;
    travelled += travel;
    const Pass::Touch touch{hit->collider, hit->point, normal};
    Vec3 plane = normal;
    if (phase == Phase::Up) {
      // Only a ceiling in the way of the rise asked for counts; the step lift just shrinks.
      if (travelled + kShortestMove < requested) {
        pass.flags |= MoveFlags::Above;
        pass.touches.push_back(touch);
      }
      break;
    }
    pass.touches.push_back(touch);
    if (phase == Phase::Down) {
      pass.flags |= MoveFlags::Below;
      const bool ground = walkable(surfaceNormal(s, *hit));
      // Landing on ground higher above the feet than a step is not a step, however it was reached.
      if (!pass.landed) pass.landedWalkable = ground && withinStep(s, pass, hit->point);
      pass.landed = true;
      if (ground) break;
    } else if (walkable(normal) && withinStep(s, pass, hit->point)) {
      pass.flags |= MoveFlags::Below;
    } else {
      // Too steep to walk on, or an edge higher than a step: it blocks like an upright wall.
      pass.flags |= MoveFlags::Sides;
      if (horizontal(normal).length() > kEpsilon) plane = horizontal(normal).normalized();
    }
    const Vec3 rest = direction * (length - travel);
    remaining = rest - plane * dot(rest, plane);
    if (dot(remaining, displacement) <= 0) break;
  }
  return p;
}

Vec3 CharacterCapsule::surfaceNormal(const Shape& s, const RayHit& contact) const {
  const Vec3 inward = horizontal(contact.normal).normalized() * -kProbeInset;
  const Vec3 probe = contact.point + inward + Vec3::up() * kProbeHeight;
  if (auto below = s.world->raycast(probe, -Vec3::up(), 2 * kProbeHeight, s.solids)) return below->normal;
  return contact.normal;
}

void CharacterCapsule::report(const Pass& pass, Vec3 delta) {
  const Vec3 direction = delta.normalized();
  const float length = delta.length();
  SceneObject& self = object();
  for (const Pass::Touch& t : pass.touches) {
    const CapsuleHit hit{this, t.collider, &t.collider->object(), t.point, t.normal, direction, length};
    const auto& components = self.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component& c = *components[i];
      if (!c.destroyPending()) guarded(c, "onCapsuleHit", [&] { c.onCapsuleHit(hit); });
    }
  }
}

}  // namespace platform
