/*
 * At level start, has the linked settings reset the automatic start; without a link nothing
 * happens.
 */
#include "scene/LevelStartPref.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<LevelStartPref> levelStartPrefType("LevelStartPref", [](auto& t) {
  t.field("scriptSettings", &LevelStartPref::scriptSettings);
});

void LevelStartPref::onLevelStart() {
  if (scriptSettings) scriptSettings->ResetAutoStart();
}
