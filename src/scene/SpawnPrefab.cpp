/*
 * Passes the template name, position and rotation to the loader on each call, without adding this
 * object's own transform, and keeps no hold on the copy.
 */
#include "scene/SpawnPrefab.h"

#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelLoader.h"

using namespace platform;

static const Registration<SpawnPrefab> spawnPrefabType("SpawnPrefab", [](auto& t) {
  t.field("prefab", &SpawnPrefab::prefab);
  t.field("position", &SpawnPrefab::position);
  t.field("rotation", &SpawnPrefab::rotation);
  t.operation("Spawn", &SpawnPrefab::Spawn);
});

void SpawnPrefab::Spawn() {
  if (prefab.empty()) return;
  spawnTemplate(prefab, position, rotation);
}
