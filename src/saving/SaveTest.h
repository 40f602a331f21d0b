// A test object for the save file: one saveable of each common kind, saved and loaded by its
// own operations.
#pragma once

#include "platform/core/TypeRegistry.h"
#include "saving/SaveableMonobehaviour.h"
#include "saving/SaveableValues.h"

namespace Grimhold::SavingSystem {

class SaveTest : public SaveableMonobehaviour {
 public:
  static void describe(platform::TypeBuilder<SaveTest>& t);

  Data::SaveableFloat floatValue;
  Data::SaveableDouble doubleValue;
  Data::SaveableInt intValue;
  Data::SaveableUInt uintValue;
  Data::SaveableLong longValue;
  Data::SaveableULong ulongValue;
  Data::SaveableBoolean boolValue;
  Data::SaveableChar charValue;
  Data::SaveableVector3 vectorValue;

  void Save();
  void Load();
};

}  // namespace Grimhold::SavingSystem
