// What the save walk asks of a saveable value: whether it was loaded, its stored form, and
// taking a stored form back. Found through the type registry on fields of saveable components.
#pragma once

#include <string>

#include "saving/nrbf/NrbfValue.h"

namespace Grimhold::SavingSystem {

class ISaveable {
 public:
  virtual ~ISaveable() = default;
  virtual bool IsLoaded() const = 0;
  virtual void SetIsLoaded(bool loaded) = 0;
  virtual nrbf::Value Save() = 0;
  // Takes a stored form; what is wrong with it (the value unchanged), or empty when loaded.
  virtual std::string Load(const nrbf::Value& stored) = 0;
};

}  // namespace Grimhold::SavingSystem
