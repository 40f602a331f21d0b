// Save and load offered as buttons by the level-authoring tools; forwards to the save service.
#pragma once

#include "platform/core/Component.h"

namespace Grimhold::SavingSystem {

class SaveDebugger : public platform::Component {
 public:
  void Save();
  void Load();
};

}  // namespace Grimhold::SavingSystem
