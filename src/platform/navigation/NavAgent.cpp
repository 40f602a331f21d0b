/*
 * Walks an object along the navigation mesh, a stretch per call of advance. Route holds the state,
 * with a corridor that keeps the position on the mesh and the polygons ahead. Both setDestination
 * and advance first call placeIfMoved, which ties the corridor to the current mesh and the
 * object's position; plan then fills it, and follow walks its corners and writes the transform.
 * That order matters because the corridor's polygons belong to one build of the mesh.
 */
#include "platform/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavigationWorld.h"

namespace platform {

static const Registration<NavAgent> navAgentType("NavAgent", [](auto& t) {
  t.field("speed", &NavAgent::speed);
  t.field("angularSpeed", &NavAgent::angularSpeed);
  t.field("acceleration", &NavAgent::acceleration);
  t.field("stoppingDistance", &NavAgent::stoppingDistance);
  t.field("radius", &NavAgent::radius);
  t.field("height", &NavAgent::height);
  t.field("stopped", &NavAgent::stopped);
  t.operation("ClearPath", &NavAgent::clearPath);
});

namespace {

// The agent is looked for this far around its own position, beyond its radius.
constexpr float kPlacementSlack = 0.5f;
constexpr float kTurningSpeed = 0.05f;  // slower than this the agent keeps its heading

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 horizontal(Vec3 v) { return {v.x, 0, v.z}; }

NavigationWorld& world() { return engine().system<NavigationWorld>(); }

}  // namespace

struct NavAgent::Route {
  NavCorridor corridor;
  bool placed = false;
  std::uint64_t meshVersion = 0;
  Vec3 written;  // where the agent last put its object, to notice when game code moves it
  // `requested` keeps the target as asked for, so a new plan aims at it again; `destination` is
  // replaced by the end of the path found.
  Vec3 requested;
  Vec3 destination;
  bool pending = false;
  bool hasPath = false;
  PathStatus status = PathStatus::None;
  std::vector<Vec3> corners;
  float remaining = 0;
  float currentSpeed = 0;
  Vec3 velocity;
  // Shared by both error messages and cleared by a successful plan, so a lasting problem is logged
  // once and not every frame.
  bool warned = false;

  Vec3 position() const { return corridor.position(); }
  void dropPath() {
    pending = false;
    hasPath = false;
    status = PathStatus::None;
    corners.clear();
    remaining = 0;
  }
  void halt() {
    currentSpeed = 0;
    velocity = Vec3::zero();
  }
};

NavAgent::NavAgent() : m_route(std::make_unique<Route>()) {}

NavAgent::~NavAgent() = default;

// Half extents of the search box: a radius of 0.5 and a height of 2 give (1.5, 2, 1.5). Negative
// sizes still leave a usable box.
Vec3 NavAgent::searchReach() const {
  const float across = std::max(radius, 0.0f) * 2 + kPlacementSlack;
  return {across, std::max(height, kPlacementSlack), across};
}

Vec3 NavAgent::destination() const { return m_route->destination; }

bool NavAgent::hasPath() const { return m_route->hasPath; }

bool NavAgent::pathPending() const {
  const Route& r = *m_route;
  if (r.pending) return true;
  // A path on a mesh that has since been rebuilt is planned again at the next move.
  const NavigationWorld* w = engine().findSystem<NavigationWorld>();
  return r.hasPath && w && w->meshVersion() != r.meshVersion;
}

PathStatus NavAgent::pathStatus() const { return m_route->status; }

float NavAgent::remainingDistance() const {
  if (pathPending()) return std::numeric_limits<float>::infinity();
  return m_route->hasPath ? m_route->remaining : 0.0f;
}

Vec3 NavAgent::velocity() const { return m_route->velocity; }

const std::vector<Vec3>& NavAgent::pathCorners() const { return m_route->corners; }

bool NavAgent::onMesh() const {
  NavigationWorld* w = engine().findSystem<NavigationWorld>();
  return isActiveAndEnabled() && w && m_route->placed && m_route->meshVersion == w->meshVersion();
}

void NavAgent::onEnable() {
  m_route->placed = false;  // placed where the object stands now, at the next use
  world().add(*this);
}

void NavAgent::onDisable() {
  if (auto* w = engine().findSystem<NavigationWorld>()) w->remove(*this);
  m_route->dropPath();
  m_route->halt();
}

bool NavAgent::setDestination(Vec3 target) {
  Route& r = *m_route;
  if (!finite(target)) return false;
  if (!isActiveAndEnabled()) {
    if (!r.warned) engine().log().error(describe() + ": a destination was set while the agent is disabled");
    r.warned = true;
    return false;
  }
  r.requested = target;
  r.destination = target;
  NavigationWorld& w = world();
  const NavMesh* mesh = w.mesh();
  if (!mesh || !placeIfMoved(*mesh, w.meshVersion())) {
    r.dropPath();
    return false;
  }
  return plan(*mesh);
}

bool NavAgent::warp(Vec3 position) {
  if (!isActiveAndEnabled() || !finite(position)) return false;
  NavigationWorld& w = world();
  const NavMesh* mesh = w.mesh();
  // On failure the object stays put but `placed` is now false, so the next use looks for the mesh
  // around the object again.
  if (!mesh || !place(*mesh, position, w.meshVersion(), NavigationWorld::kDestinationReach)) return false;
  Route& r = *m_route;
  r.dropPath();
  r.halt();
  transform().setPosition(r.position());
  r.written = transform().position();
  return true;
}

void NavAgent::clearPath() {
  m_route->dropPath();
  m_route->destination = transform().position();
}

bool NavAgent::place(const NavMesh& mesh, Vec3 position, std::uint64_t version, Vec3 reach) {
  Route& r = *m_route;
  r.placed = r.corridor.place(mesh, position, reach);
  r.meshVersion = version;
  if (!r.placed) {
    if (!r.warned) engine().log().error(describe() + ": the agent is not on the navigation mesh");
    r.warned = true;
    return false;
  }
  r.written = transform().position();
  return true;
}

// Places the agent again when the mesh was rebuilt or game code moved its object; a path it
// had is planned again.
bool NavAgent::placeIfMoved(const NavMesh& mesh, std::uint64_t version) {
  Route& r = *m_route;
  const Vec3 here = transform().position();
  if (r.placed && r.meshVersion == version && here == r.written) return true;
  const bool hadPath = r.hasPath || r.pending;
  if (!place(mesh, here, version, searchReach())) return false;
  // Placing has cut the corridor down to one polygon, so the old path can't be walked on. The flag
  // makes advance plan again in the same call; setDestination plans anyway.
  if (hadPath) r.pending = true;
  return true;
}

bool NavAgent::plan(const NavMesh& mesh) {
  Route& r = *m_route;
  r.dropPath();
  Vec3 end;
  const PathStatus status = r.corridor.plan(mesh, r.requested, NavigationWorld::kDestinationReach, end);
  if (status == PathStatus::None) return false;
  r.destination = end;
  r.hasPath = true;
  r.status = status;
  r.warned = false;
  // A zero step fills in the corners and the remaining distance, so callers can read them right
  // after setDestination.
  follow(mesh, 0);
  return true;
}

void NavAgent::advance(float dt) {
  NavigationWorld& w = world();
  const NavMesh* mesh = w.mesh();
  Route& r = *m_route;
  if (!mesh || !placeIfMoved(*mesh, w.meshVersion())) {
    // The path flags stay set, so an agent that lost its place gets its path planned again once it
    // can be placed.
    r.halt();
    return;
  }
  if (r.pending && !plan(*mesh)) r.dropPath();
  follow(*mesh, dt);
}

// Walks the straightened path by this frame's share of the current speed, braking so as to
// come to rest at the stopping distance; `dt` 0 only measures what is left.
void NavAgent::follow(const NavMesh& mesh, float dt) {
  Route& r = *m_route;
  if (!r.hasPath) {
    r.halt();
    return;
  }
  r.corridor.corners(mesh, r.corners);
  const Vec3 start = r.position();
  float remaining = 0;
  Vec3 previous = start;
  for (Vec3 c : r.corners) {
    remaining += distance(previous, c);
    previous = c;
  }
  r.remaining = remaining;
  if (dt <= 0) return;

  // Distance left before the stopping point, not before the end of the path.
  const float toStop = std::max(0.0f, remaining - std::max(stoppingDistance, 0.0f));
  const float accel = std::max(acceleration, 0.0f);
  // From v² = 2as, the highest speed that can still be braked to zero in the distance left. With
  // an acceleration of 8 and 0.25 to go it is 2; a speed of 3.5 starts to fall about 0.77 before
  // the stop.
  const float braking = std::sqrt(2 * accel * toStop);
  const float wanted = stopped || toStop <= 0 ? 0.0f : std::min(std::max(speed, 0.0f), braking);
  r.currentSpeed = moveTowards(r.currentSpeed, wanted, accel * dt);
  // The cap keeps a long frame from carrying the agent past the stopping point.
  float stride = std::min(r.currentSpeed * dt, toStop);

  Vec3 next = start;
  // Spends the stride leg by leg, so one frame can round several corners. A stride of 1.5 over
  // legs of 1 and 2 passes the first corner and ends a quarter of the way along the second leg.
  for (Vec3 c : r.corners) {
    const float leg = distance(next, c);
    if (stride <= leg) {
      // Guards the division when the agent already stands on the corner.
      if (leg > kEpsilon) next = next + (c - next) * (stride / leg);
      break;
    }
    stride -= leg;
    next = c;
  }
  r.corridor.moveTowards(mesh, next);
  // The corridor keeps the move on the mesh and may end short of `next`, so the velocity and the
  // distance left come from where it really got to.
  const Vec3 moved = r.position();
  r.velocity = (moved - start) / dt;
  r.remaining = std::max(0.0f, remaining - distance(start, moved));
  transform().setPosition(moved);
  turnTowards(horizontal(r.velocity), dt);
  // Read back from the transform because placeIfMoved compares exactly: any difference would count
  // as a move by game code and force a new plan each frame.
  r.written = transform().position();
}

void NavAgent::turnTowards(Vec3 direction, float dt) {
  if (direction.length() < kTurningSpeed) return;
  const float current = transform().eulerAngles().y;
  // Yaw 0 faces +z, hence x before z: a direction of (1, 0, 0) gives 90 degrees.
  const float wanted = std::atan2(direction.x, direction.z) * kRadToDeg;
  const float most = std::fabs(angularSpeed) * dt;
  // Turns the short way round, from 170 to -170 by 20 degrees, and at most 2.4 degrees in a 0.02 s
  // frame at 120 per second. The rotation set below has no pitch or roll.
  const float turn = clamp(deltaAngle(current, wanted), -most, most);
  transform().setRotation(Quat::euler(0, current + turn, 0));
}

}  // namespace platform
