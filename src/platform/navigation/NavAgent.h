// A walker steered along the navigation mesh (the maniac, companions): given a destination it
// moves its object there at its speed, accelerating, turning and braking, and stops within its
// stopping distance. While disabled it leaves its object alone; when enabled again it starts
// from wherever the object was put meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMesh.h"

namespace platform {

class NavAgent : public Component {
 public:
  float speed = 3.5f;
  float angularSpeed = 120;  // degrees per second
  float acceleration = 8;
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;
  // Brakes to a halt and holds there, keeping the path.
  bool stopped = false;

  NavAgent();
  ~NavAgent() override;

  // Plans a path to the point of the mesh nearest `target`. False when the agent is disabled,
  // there is no mesh, the agent is off it, or no mesh lies near the target.
  bool setDestination(Vec3 target);
  // The end of the path on the mesh (the target asked for until a path exists).
  Vec3 destination() const;
  bool hasPath() const;
  // A destination waits for a path (after the mesh was rebuilt or the object was moved).
  bool pathPending() const;
  PathStatus pathStatus() const;
  // Along the path to its end: infinity while a path is pending, zero without a path.
  float remainingDistance() const;
  Vec3 velocity() const;
  // The corners still ahead, ending at the destination.
  const std::vector<Vec3>& pathCorners() const;
  // Puts the agent and its object on the mesh point nearest `position`, dropping the path.
  bool warp(Vec3 position);
  void clearPath();
  bool onMesh() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavigationWorld;
  struct Route;

  void advance(float dt);
  bool placeIfMoved(const NavMesh& mesh, std::uint64_t version);
  bool place(const NavMesh& mesh, Vec3 position, std::uint64_t version, Vec3 reach);
  bool plan(const NavMesh& mesh);
  void follow(const NavMesh& mesh, float dt);
  void turnTowards(Vec3 direction, float dt);
  Vec3 searchReach() const;

  std::unique_ptr<Route> m_route;
};

}  // namespace platform
