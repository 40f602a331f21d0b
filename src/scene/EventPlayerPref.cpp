/*
 * Links a hook to the presence of a preference key, at level start and on request.
 */
#include "scene/EventPlayerPref.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"

using namespace platform;

static const Registration<EventPlayerPref> eventPlayerPrefType("EventPlayerPref", [](auto& t) {
  t.field("playerPrefKey", &EventPlayerPref::playerPrefKey);
  t.field("onSaved", &EventPlayerPref::onSaved);
  t.operation("StartEvent", &EventPlayerPref::StartEvent);
});

void EventPlayerPref::onLevelStart() {
  // Only the key's presence counts, not its value.
  if (engine().preferences().hasKey(playerPrefKey)) onSaved.invoke();
}

void EventPlayerPref::StartEvent() {
  PreferenceStore& preferences = engine().preferences();
  // Stored and flushed before the hook runs, so the key is already written whatever the hook does.
  preferences.setInt(playerPrefKey, 1);
  preferences.flush();
  onSaved.invoke();
}
