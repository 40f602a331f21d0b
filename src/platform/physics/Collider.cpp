/*
 * Carries a collider's local shape into world space and keeps the physics world told of enabled
 * colliders. A derived class supplies geometry(); scaledGeometry applies the object's scale,
 * geometryMesh makes triangles of the result, and worldMesh and bounds then add rotation and
 * position. The order matters, because geometryMesh expects sizes and centre that are scaled
 * already. PhysicsWorld builds its shapes with the same two free functions.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Primitive.h"

namespace platform {

static const EnumRegistration<Axis> axisNames("Axis", {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});

static const EnumRegistration<NavigationRole> navigationRoleNames("NavigationRole",
                                                                  {{"Obstacle", NavigationRole::Obstacle},
                                                                   {"Walkable", NavigationRole::Walkable},
                                                                   {"Ignored", NavigationRole::Ignored}});

static const Registration<Collider> colliderType("Collider", [](auto& t) {
  t.field("center", &Collider::center);
  t.field("trigger", &Collider::trigger);
  t.field("navigation", &Collider::navigation);
});

static Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

static float component(Vec3 v, Axis axis) { return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z; }

// The largest scale of the two axes other than `axis`: a capsule's round cross-section.
static float largestAcross(Vec3 s, Axis axis) {
  if (axis == Axis::X) return std::max(s.y, s.z);
  if (axis == Axis::Y) return std::max(s.x, s.z);
  return std::max(s.x, s.y);
}

static Vec3 axisDirection(Axis axis) {
  return axis == Axis::X ? Vec3::right() : axis == Axis::Y ? Vec3::up() : Vec3::forward();
}

// Turns a mesh built along y so that it lies along `axis`.
static Vec3 alongAxis(Vec3 v, Axis axis) {
  // Both cases are quarter turns, not swaps of two coordinates: a swap would mirror the mesh and
  // reverse the winding of its triangles.
  if (axis == Axis::X) return {v.y, -v.x, v.z};
  if (axis == Axis::Z) return {v.x, -v.z, v.y};
  return v;
}

ColliderGeometry scaledGeometry(const ColliderGeometry& g, Vec3 lossyScale) {
  const Vec3 s = absolute(lossyScale);
  ColliderGeometry out = g;
  // The centre keeps the sign of the scale while sizes take its magnitude: at scale -2 along x, a
  // centre at x = 1 moves to -2 and a box 1 wide becomes 2 wide.
  out.center = scale(g.center, lossyScale);
  switch (g.kind) {
    case ColliderGeometry::Kind::Box:
    case ColliderGeometry::Kind::Mesh:
      out.size = scale(absolute(g.size), s);
      break;
    case ColliderGeometry::Kind::Sphere:
      out.radius = std::fabs(g.radius) * std::max({s.x, s.y, s.z});
      break;
    // Radius and height scale separately, so the height can end up below the diameter. Radius 0.5
    // and height 2 along y at scale (3, 1, 2) give radius 1.5 and height 2; geometryMesh and
    // bounds() then treat the shape as a ball.
    case ColliderGeometry::Kind::Capsule: {
      const float along = component(s, g.axis);
      out.radius = std::fabs(g.radius) * largestAcross(s, g.axis);
      out.height = std::fabs(g.height) * along;
      break;
    }
  }
  return out;
}

static Triangles trianglesOf(const TriangleMesh& mesh) { return {mesh.positions, mesh.indices}; }

Triangles geometryMesh(const ColliderGeometry& g) {
  Triangles mesh;
  switch (g.kind) {
    case ColliderGeometry::Kind::Box:
      mesh = trianglesOf(buildPrimitiveMesh(PrimitiveKind::Box, g.size));
      break;
    case ColliderGeometry::Kind::Mesh:
      // The triangles are shared and const, so scaling works on a copy. A null pointer leaves the
      // mesh empty.
      if (g.triangles) mesh = *g.triangles;
      for (Vec3& p : mesh.positions) p = scale(p, g.size);
      break;
    case ColliderGeometry::Kind::Sphere:
      mesh = trianglesOf(buildPrimitiveMesh(PrimitiveKind::Sphere, Vec3::one() * (2 * g.radius)));
      break;
    case ColliderGeometry::Kind::Capsule: {
      const float diameter = 2 * g.radius;
      mesh = trianglesOf(buildPrimitiveMesh(PrimitiveKind::Capsule, {diameter, std::max(g.height, diameter), diameter}));
      for (Vec3& p : mesh.positions) p = alongAxis(p, g.axis);
      break;
    }
  }
  // Comes last, so that neither the mesh scale nor the turn onto the capsule's axis moves the
  // centre.
  for (Vec3& p : mesh.positions) p += g.center;
  return mesh;
}

int Collider::layer() const { return object().layer; }

const std::string& Collider::tag() const { return object().tag; }

RigidBody* Collider::attachedBody() const {
  // Disabled bodies are passed over; with several enabled ones the first wins.
  for (RigidBody* body : object().getComponents<RigidBody>())
    if (body->isActiveAndEnabled()) return body;
  return nullptr;
}

ColliderGeometry Collider::worldGeometry() const { return scaledGeometry(geometry(), transform().lossyScale()); }

Vec3 Collider::worldCenter() const {
  // Scale, then rotation, then position: the same order in which worldMesh() places its points.
  return transform().position() + transform().rotation() * scale(geometry().center, transform().lossyScale());
}

Triangles Collider::worldMesh() const {
  Triangles mesh = geometryMesh(worldGeometry());
  const Vec3 origin = transform().position();
  const Quat rotation = transform().rotation();
  // The scale is already in the points, so only rotation and position remain to be applied.
  for (Vec3& p : mesh.positions) p = origin + rotation * p;
  return mesh;
}

Bounds Collider::bounds() const {
  const ColliderGeometry g = worldGeometry();
  const Vec3 c = worldCenter();
  const Quat rotation = transform().rotation();
  switch (g.kind) {
    case ColliderGeometry::Kind::Sphere:
      return {c - Vec3::one() * g.radius, c + Vec3::one() * g.radius};
    case ColliderGeometry::Kind::Capsule: {
      // Reaches from the middle to the centre of one cap: height 4 and radius 1 give 1, and the
      // radius added below brings the end to 2. The clamp keeps a capsule shorter than its
      // diameter from turning inside out.
      const Vec3 half = rotation * axisDirection(g.axis) * std::max(0.0f, g.height * 0.5f - g.radius);
      Bounds b = Bounds::around(c + half);
      b.encapsulate(c - half);
      b.min -= Vec3::one() * g.radius;
      b.max += Vec3::one() * g.radius;
      return b;
    }
    case ColliderGeometry::Kind::Box:
    case ColliderGeometry::Kind::Mesh: {
      const Triangles mesh = worldMesh();
      // Without triangles the box shrinks to the centre point.
      if (mesh.positions.empty()) return Bounds::around(c);
      Bounds b = Bounds::around(mesh.positions.front());
      for (Vec3 p : mesh.positions) b.encapsulate(p);
      return b;
    }
  }
  return Bounds::around(c);
}

void Collider::onEnable() { engine().system<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
  // remove() ignores a collider that was never added, so a mesh collider that refused to start can
  // pass through here.
  if (auto* world = engine().findSystem<PhysicsWorld>()) world->remove(*this);
}

}  // namespace platform
