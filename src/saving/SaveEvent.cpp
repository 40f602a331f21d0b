/*
 * Passes two level hook operations on to the save service.
 */
#include "saving/SaveEvent.h"

#include "platform/core/TypeRegistry.h"
#include "saving/ISaveSystem.h"

namespace Grimhold::SavingSystem {

static const platform::Registration<SaveEvent> saveEventType("Grimhold.SavingSystem.SaveEvent", [](auto& t) {
  // Hooks find the methods by these names; without a service each call ends after the error
  // saveService logs.
  t.operation("Save", &SaveEvent::Save);
  t.operation("Load", &SaveEvent::Load);
});

void SaveEvent::Save() {
  if (ISaveSystem* s = saveService("SaveEvent.Save")) s->Save();
}

void SaveEvent::Load() {
  if (ISaveSystem* s = saveService("SaveEvent.Load")) s->Load();
}

}  // namespace Grimhold::SavingSystem
