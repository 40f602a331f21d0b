/*
 * Keeps one process-wide list of asset types, which registrations add to or replace in, and
 * answers each lookup by a linear search that hands out pointers into the list.
 */
#include "platform/data/AssetType.h"

#include <algorithm>
#include <deque>

namespace platform {

// A deque keeps the entries where they are as types register during static initialisation.
static std::deque<AssetTypeInfo>& registered() {
  static std::deque<AssetTypeInfo> types;
  return types;
}

void AssetTypes::add(AssetTypeInfo info) {
  auto& types = registered();
  auto same = std::find_if(types.begin(), types.end(), [&](const AssetTypeInfo& t) { return t.type == info.type; });
  // A second registration of a C++ type overwrites the first in place, so its position in the
  // order stays the same.
  if (same != types.end()) *same = std::move(info);
  else types.push_back(std::move(info));
}

const AssetTypeInfo* AssetTypes::find(std::type_index type) {
  for (const AssetTypeInfo& t : registered())
    if (t.type == type) return &t;
  return nullptr;
}

const AssetTypeInfo* AssetTypes::findKind(std::string_view kind) {
  // Types without a JSON kind store an empty one, which an empty query would otherwise match.
  if (kind.empty()) return nullptr;
  for (const AssetTypeInfo& t : registered())
    if (t.kind == kind) return &t;
  return nullptr;
}

std::vector<const AssetTypeInfo*> AssetTypes::reading(std::string_view extension) {
  std::vector<const AssetTypeInfo*> out;
  for (const AssetTypeInfo& t : registered())
    if (std::find(t.extensions.begin(), t.extensions.end(), extension) != t.extensions.end()) out.push_back(&t);
  return out;
}

}  // namespace platform
