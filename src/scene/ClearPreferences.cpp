/*
 * Empties the whole preference store on request. The flush must follow the deletion, so that the
 * emptied store is what gets written.
 */
#include "scene/ClearPreferences.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"

static const platform::Registration<ClearPreferences> clearPreferencesType("ClearPreferences", [](auto& t) {
  t.operation("DeleteSaves", &ClearPreferences::DeleteSaves);
});

void ClearPreferences::DeleteSaves() {
  platform::PreferenceStore& preferences = platform::engine().preferences();
  preferences.deleteAll();
  preferences.flush();
}
