#include "saving/SaveEvent.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "saving/ISaveSystem.h"
#include "services/ServiceLocator.h"

namespace Grimhold::SavingSystem {

static const platform::Registration<SaveEvent> saveEventType("Grimhold.SavingSystem.SaveEvent", [](auto& t) {
  t.operation("Save", &SaveEvent::Save);
  t.operation("Load", &SaveEvent::Load);
});

namespace {

ISaveSystem* saveSystem(const char* operation) {
  ISaveSystem* s = Velmora::ServiceLocator::ServiceLocator::Get<ISaveSystem>();
  if (!s) platform::engine().log().error(std::string("[SaveEvent.") + operation + "] There is no save service");
  return s;
}

}  // namespace

void SaveEvent::Save() {
  if (ISaveSystem* s = saveSystem("Save")) s->Save();
}

void SaveEvent::Load() {
  if (ISaveSystem* s = saveSystem("Load")) s->Load();
}

}  // namespace Grimhold::SavingSystem
