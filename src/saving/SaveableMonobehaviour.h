// Base of every scene component whose registered saveable fields take part in saving.
#pragma once

#include "platform/core/Component.h"

namespace Grimhold::SavingSystem {

class ISaveSystem;

class SaveableMonobehaviour : public platform::Component {
 public:
  // After the component's values were loaded.
  virtual void OnObjectLoaded() {}
  // Lets the component attach its hooks to the save system (its load event, before-save hooks).
  virtual void SubscribeForSaving(ISaveSystem&) {}
};

}  // namespace Grimhold::SavingSystem
