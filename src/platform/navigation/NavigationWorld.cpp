/*
 * Keeps at most one mesh for the level and serves path queries and agents from it. A build gathers
 * triangles and settings from the scene; queries go through mesh(), which builds first if nothing
 * has been tried since the last load or unload. Loading and unloading drop the mesh, and a level
 * with neither settings nor agents waits for its first query.
 */
#include "platform/navigation/NavigationWorld.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/data/LevelManager.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace platform {

NavigationWorld::NavigationWorld() = default;

NavigationWorld::~NavigationWorld() = default;

NavMeshParameters NavigationWorld::parameters() const {
  if (const NavMeshSettings* settings = engine().scene().findComponent<NavMeshSettings>())
    return settings->parameters();
  return {};
}

// Whether a collider shapes the mesh: an enabled, solid one that nothing moves (no body on its
// object or an object above it, not a character) and that is not marked to be ignored.
static bool shapesTheMesh(const Collider& c) {
  return c.isActiveAndEnabled() && !c.trigger && c.navigation != NavigationRole::Ignored &&
         !c.object().getComponentInParent<RigidBody>() && !dynamic_cast<const CharacterCapsule*>(&c);
}

NavGeometry NavigationWorld::collectGeometry() const {
  NavGeometry geometry;
  for (Collider* c : engine().scene().findComponents<Collider>())
    if (shapesTheMesh(*c)) geometry.add(c->worldMesh(), c->navigation == NavigationRole::Walkable);
  return geometry;
}

bool NavigationWorld::rebuild() {
  // Marks the attempt, not its success: after a failed build mesh() returns null instead of
  // building and logging again at every query.
  m_built = true;
  ++m_version;
  std::string error;
  m_mesh = NavMesh::build(collectGeometry(), parameters(), error);
  if (!m_mesh) {
    const std::string& level = engine().levels().activeLevel();
    engine().log().error("No navigation mesh" + (level.empty() ? std::string() : " in level \"" + level + "\"") + ": " +
                         error);
  }
  return m_mesh != nullptr;
}

const NavMesh* NavigationWorld::mesh() {
  if (!m_built) rebuild();
  return m_mesh.get();
}

Vec3 NavigationWorld::agentReach() const {
  // The mesh's own parameters come first, as the settings may have changed since it was built.
  // With the defaults, radius 0.5 and height 2, the reach is {1, 2, 1}.
  const NavMeshParameters p = m_mesh ? m_mesh->parameters() : parameters();
  return {p.agentRadius * 2, p.agentHeight, p.agentRadius * 2};
}

std::optional<Vec3> NavigationWorld::nearestPoint(Vec3 p, Vec3 reach) {
  const NavMesh* m = mesh();
  return m ? m->nearestPoint(p, reach) : std::nullopt;
}

NavPath NavigationWorld::findPath(Vec3 from, Vec3 to) {
  const NavMesh* m = mesh();
  // mesh() has to run before agentReach(), which reads the parameters of the mesh it may just have
  // built.
  return m ? m->findPath(from, to, agentReach(), kDestinationReach) : NavPath{};
}

void NavigationWorld::add(NavAgent& agent) {
  // An agent listed twice would advance twice a frame.
  if (std::find(m_agents.begin(), m_agents.end(), &agent) == m_agents.end()) m_agents.push_back(&agent);
}

// The list holds plain pointers it does not own, so an agent must be removed before it is
// destroyed.
void NavigationWorld::remove(NavAgent& agent) { std::erase(m_agents, &agent); }

void NavigationWorld::levelLoaded(const std::string&) {
  const Scene& scene = engine().scene();
  const bool navigates = scene.findComponent<NavMeshSettings>(true) || scene.findComponent<NavAgent>(true);
  m_mesh.reset();
  m_built = false;
  // With the rebuild below the version rises by two, so compare it for change, not for a step of
  // one.
  ++m_version;
  if (navigates) rebuild();
}

void NavigationWorld::levelUnloaded(const std::string&) {
  m_mesh.reset();
  m_built = false;
  ++m_version;
}

void NavigationWorld::animate(float dt) {
  if (dt <= 0) return;
  // Agents move no game code, so the list cannot change while they do.
  for (NavAgent* agent : m_agents) agent->advance(dt);
}

}  // namespace platform
