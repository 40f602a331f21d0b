// One inventory slot's item as the save file keeps it. Only what the save asks of it so far.
#pragma once

#include <cstdint>
#include <string>

namespace Grimhold::InventorySystem {

struct ItemState {
  std::string Id;
  std::string ItemGuid;
  std::int32_t UsageCount = 0;
  bool operator==(const ItemState&) const = default;
};

}  // namespace Grimhold::InventorySystem
