/*
 * Registers the mesh parameters as editable fields with a Rebuild operation, and leaves all
 * building to the NavigationWorld, which looks this component up in the scene whenever it builds.
 */
#include "platform/navigation/NavMeshSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavigationWorld.h"

namespace platform {

static const Registration<NavMeshSettings> navMeshSettingsType("NavMeshSettings", [](auto& t) {
  t.field("agentRadius", &NavMeshSettings::agentRadius);
  t.field("agentHeight", &NavMeshSettings::agentHeight);
  t.field("agentClimb", &NavMeshSettings::agentClimb);
  t.field("agentMaxSlope", &NavMeshSettings::agentMaxSlope);
  t.field("cellSize", &NavMeshSettings::cellSize);
  t.field("cellHeight", &NavMeshSettings::cellHeight);
  t.operation("Rebuild", &NavMeshSettings::rebuild);
});

void NavMeshSettings::onEnable() { engine().system<NavigationWorld>(); }

// Edited fields do nothing to a mesh already built until a build reads them again.
void NavMeshSettings::rebuild() { engine().system<NavigationWorld>().rebuild(); }

}  // namespace platform
