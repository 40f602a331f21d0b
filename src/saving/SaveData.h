// One saved value (its dotted path, for people reading the file, and its stored form) and
// the store of them by GUID, which keeps the order in which GUIDs were first put in, as the
// file does.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "saving/nrbf/NrbfValue.h"

namespace Grimhold::SavingSystem {

struct SaveData {
  std::string FieldName;
  nrbf::Value Data;
};

class SaveStore {
 public:
  // Replaces the entry of that GUID in its place, or adds it at the end.
  void put(const std::string& guid, SaveData data);
  const SaveData* find(const std::string& guid) const;
  std::size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  const std::vector<std::pair<std::string, SaveData>>& entries() const { return m_entries; }

 private:
  std::vector<std::pair<std::string, SaveData>> m_entries;
  std::unordered_map<std::string, std::size_t> m_index;
};

}  // namespace Grimhold::SavingSystem
