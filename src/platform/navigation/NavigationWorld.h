// The navigation world: the level's navigation mesh, built when the level loads (from the
// fixed, solid colliders by their navigation role; what a body moves is left out) and rebuilt
// on request, path queries on it, and the agents it moves once a frame, before animation.
// Get it with `engine().system<NavigationWorld>()`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"

namespace platform {

class NavAgent;

class NavigationWorld : public Subsystem {
 public:
  // How far from a point the mesh is looked for when a destination is off it.
  static constexpr Vec3 kDestinationReach{4, 8, 4};
  // Agents move in the animation stage, ahead of the animation controllers that read them.
  static constexpr int kOrder = -100;

  NavigationWorld();
  ~NavigationWorld() override;
  int order() const override { return kOrder; }

  // Builds from the colliders as they are now; false (with the reason logged) when nothing
  // walkable comes out.
  bool rebuild();
  bool hasMesh() const { return m_mesh != nullptr; }
  // Grows with every build, so agents know their paths are stale.
  std::uint64_t meshVersion() const { return m_version; }
  // The mesh, built on first use if the level has not been built yet; null when there is none.
  const NavMesh* mesh();

  std::optional<Vec3> nearestPoint(Vec3 p, Vec3 reach = kDestinationReach);
  NavPath findPath(Vec3 from, Vec3 to);

  void add(NavAgent& agent);
  void remove(NavAgent& agent);

  void levelLoaded(const std::string& level) override;
  void levelUnloaded(const std::string& level) override;
  void animate(float dt) override;

 private:
  NavMeshParameters parameters() const;
  NavGeometry collectGeometry() const;
  Vec3 agentReach() const;

  std::unique_ptr<NavMesh> m_mesh;
  bool m_built = false;
  std::uint64_t m_version = 0;
  std::vector<NavAgent*> m_agents;
};

}  // namespace platform
