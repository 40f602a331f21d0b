/*
 * Passes two authoring operations on to the save service.
 */
#include "saving/SaveDebugger.h"

#include "platform/core/TypeRegistry.h"
#include "saving/ISaveSystem.h"

namespace Grimhold::SavingSystem {

static const platform::Registration<SaveDebugger> saveDebuggerType("Grimhold.SavingSystem.SaveDebugger", [](auto& t) {
  // The tools reach these methods by operation name. With no service registered, saveService logs
  // the name passed and the call does nothing more.
  t.operation("Save", &SaveDebugger::Save);
  t.operation("Load", &SaveDebugger::Load);
});

void SaveDebugger::Save() {
  if (ISaveSystem* s = saveService("SaveDebugger.Save")) s->Save();
}

void SaveDebugger::Load() {
  if (ISaveSystem* s = saveService("SaveDebugger.Load")) s->Load();
}

}  // namespace Grimhold::SavingSystem
