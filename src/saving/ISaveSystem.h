// The save service as the rest of the game reaches it (ServiceLocator::Get<ISaveSystem>()).
#pragma once

#include "platform/core/Event.h"
#include "services/IService.h"

namespace Grimhold::SavingSystem {

class SaveableMonobehaviour;

class ISaveSystem : public Velmora::ServiceLocator::IService {
 public:
  // Raised after a save reached the file (never after a failed one).
  virtual platform::Event<>& OnDataSaved() = 0;
  // Raised after a load pushed every value back.
  virtual platform::Event<>& OnDataLoaded() = 0;
  // Whether the file was written.
  virtual bool Save() = 0;
  virtual void Load() = 0;
  virtual void SaveObject(SaveableMonobehaviour& target) = 0;
  virtual void LoadObject(SaveableMonobehaviour& target) = 0;
};

// The registered save service, or null with "[caller] There is no save service" logged: the
// level hooks' callers test it before use.
ISaveSystem* saveService(const char* caller);

}  // namespace Grimhold::SavingSystem
