/*
 * Registers the level list's entry type and decides whether an entry can be started, from the
 * build's level list and the stored preferences. Nothing is cached, so a key written since the
 * last call counts at once.
 */
#include "shell/SceneList.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelManager.h"
#include "platform/data/PreferenceStore.h"

static const platform::Registration<SceneList> sceneListType("SceneList", [](auto& t) {
  t.field("Name", &SceneList::Name);
  t.field("Character", &SceneList::Character);
  t.field("AudioSrc", &SceneList::AudioSrc);
  t.field("Obj", &SceneList::Obj);
  t.field("PlayerPrefForEnable", &SceneList::PlayerPrefForEnable);
  t.field("ForStart", &SceneList::ForStart);
  t.field("ForStartText", &SceneList::ForStartText);
});

bool SceneList::unlocked() const {
  // A level the build does not hold yet stays shut whatever its key says.
  if (!platform::engine().levels().isInBuildList(Name)) return false;
  // An absent key reads as 0 and keeps the entry shut; a value other than 0 opens it.
  return PlayerPrefForEnable.empty() || platform::engine().preferences().getInt(PlayerPrefForEnable, 0) != 0;
}
