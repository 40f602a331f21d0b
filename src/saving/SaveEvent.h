// Level hooks' way to save and load: forwards to the save service, when there is one.
#pragma once

#include "platform/core/Component.h"

namespace Grimhold::SavingSystem {

class SaveEvent : public platform::Component {
 public:
  void Save();
  void Load();
};

}  // namespace Grimhold::SavingSystem
