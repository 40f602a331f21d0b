/*
 * Entries sit in a vector in order of arrival, and the map gives each GUID's position there; no
 * method erases, so positions hold.
 */
#include "saving/SaveData.h"

namespace Grimhold::SavingSystem {

void SaveStore::put(const std::string& guid, SaveData data) {
  auto [it, fresh] = m_index.emplace(guid, m_entries.size());
  if (fresh) m_entries.emplace_back(guid, std::move(data));
  else m_entries[it->second].second = std::move(data);
}

const SaveData* SaveStore::find(const std::string& guid) const {
  auto it = m_index.find(guid);
  return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

}  // namespace Grimhold::SavingSystem
