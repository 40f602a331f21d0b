#include "classic/inventory/Inventory.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<Inventory> inventoryType("Inventory", [](auto& t) {
  t.operation("DropItem", &Inventory::DropItem);
});

bool Inventory::HaveItem(int) const { return false; }

void Inventory::DropItem(int) {}
