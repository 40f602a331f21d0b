// The navigation mesh of a level, built from the triangles of its fixed colliders, the path
// queries on it and the corridor an agent walks along. Used inside the navigation folder
// only: game code asks the NavigationWorld and its agents.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/TriangleSource.h"

namespace platform {

// How the mesh is cut for the agents that walk it.
struct NavMeshParameters {
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float agentClimb = 0.4f;
  float agentMaxSlope = 45;  // degrees
  float cellSize = 0.15f;
  float cellHeight = 0.1f;
};

// World-space triangles to build from; walkable ones may be walked on, the rest only block.
class NavGeometry {
 public:
  void add(const Triangles& mesh, bool walkable);
  bool empty() const { return m_triangles.empty(); }
  int vertexCount() const { return static_cast<int>(m_vertices.size() / 3); }
  int triangleCount() const { return static_cast<int>(m_triangles.size() / 3); }
  const std::vector<float>& vertices() const { return m_vertices; }
  const std::vector<int>& triangles() const { return m_triangles; }
  const std::vector<unsigned char>& walkable() const { return m_walkable; }

 private:
  std::vector<float> m_vertices;
  std::vector<int> m_triangles;
  std::vector<unsigned char> m_walkable;
};

enum class PathStatus { None, Partial, Complete };

struct NavPath {
  PathStatus status = PathStatus::None;
  std::vector<Vec3> corners;  // from the start to the end, both on the mesh
  float length() const;
};

class NavMesh {
 public:
  // Null with `error` set when nothing walkable comes out.
  static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const NavMeshParameters& parameters,
                                        std::string& error);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshParameters& parameters() const { return m_parameters; }
  int polygonCount() const;
  // The closest point of the mesh within `halfExtents` of `p` on each axis.
  std::optional<Vec3> nearestPoint(Vec3 p, Vec3 halfExtents) const;
  // The way from one point to another; Partial ends as near the target as the mesh reaches.
  NavPath findPath(Vec3 from, Vec3 to, Vec3 fromExtents, Vec3 toExtents) const;


 private:
  friend class NavCorridor;
  struct Detour;
  NavMesh();
  NavMeshParameters m_parameters;
  std::unique_ptr<Detour> m_detour;
};

// Where a walker stands on the mesh and the polygons of the way it follows; it keeps to the
// mesh as it moves. Only meaningful with the mesh it was placed on.
class NavCorridor {
 public:
  NavCorridor();
  ~NavCorridor();
  NavCorridor(const NavCorridor&) = delete;
  NavCorridor& operator=(const NavCorridor&) = delete;

  Vec3 position() const;
  // Stands at the mesh point nearest `p` within `reach` on each axis, with no path; false
  // when the mesh is not that near.
  bool place(const NavMesh& mesh, Vec3 p, Vec3 reach);
  // A way to the mesh point nearest `target` (within `reach`), Partial when it ends short of
  // it; None (and the path kept as it was) when there is none. `end` gets where it ends.
  PathStatus plan(const NavMesh& mesh, Vec3 target, Vec3 reach, Vec3& end);
  // The turns of the path still ahead, ending at its end.
  void corners(const NavMesh& mesh, std::vector<Vec3>& out) const;
  // Slides along the mesh towards `target`, staying on the path.
  void moveTowards(const NavMesh& mesh, Vec3 target);

 private:
  struct Detour;
  std::unique_ptr<Detour> m;
};

}  // namespace platform
