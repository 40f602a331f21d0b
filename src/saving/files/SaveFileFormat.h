// The save file's object graph: the store as the runtime's generic dictionary of string to
// Grimhold.SavingSystem.SaveData (members Version, Comparer, HashSize and KeyValuePairs, the
// pairs with members key and value), each SaveData with FieldName and Data.
#pragma once

#include <stdexcept>
#include <string>

#include "saving/SaveData.h"
#include "saving/nrbf/NrbfValue.h"

namespace Grimhold::SavingSystem {

class SaveFileFormat {
 public:
  static const std::string kSaveDataClass;  // "Grimhold.SavingSystem.SaveData"
  static std::string dictionaryClass();

  static nrbf::Value toGraph(const SaveStore& store);
  // Throws std::runtime_error naming what in the graph is not a store.
  static SaveStore fromGraph(const nrbf::Value& root);
};

}  // namespace Grimhold::SavingSystem
