/*
 * Registers the item's three fields by name under its namespaced type name; a new field needs its
 * own entry here.
 */
#include "inventory/ItemState.h"

#include "platform/core/TypeRegistry.h"

namespace Grimhold::InventorySystem {

static const platform::Registration<ItemState> itemStateType("Grimhold.InventorySystem.ItemState", [](auto& t) {
  t.field("Id", &ItemState::Id);
  t.field("ItemGuid", &ItemState::ItemGuid);
  t.field("UsageCount", &ItemState::UsageCount);
});

}  // namespace Grimhold::InventorySystem
