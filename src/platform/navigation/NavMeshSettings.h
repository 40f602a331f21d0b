// A level's navigation settings: the size of the agents its navigation mesh is cut for.
// One per level; without it the mesh is built for a 2 m tall, 0.5 m wide walker.
#pragma once

#include "platform/core/Component.h"
#include "platform/navigation/NavMesh.h"

namespace platform {

class NavMeshSettings : public Component, public NavMeshParameters {
 public:
  const NavMeshParameters& parameters() const { return *this; }
  // Builds the level's navigation mesh again (after doors, walls or floors changed).
  void rebuild();

  // Brings the navigation world up so that it builds the mesh when the level has loaded.
  void onEnable() override;
};

}  // namespace platform
