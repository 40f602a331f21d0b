/*
 * Registers the item's level fields and passes a pickup on to the inventory under the item's
 * number.
 */
#include "classic/inventory/Item.h"

#include "classic/inventory/Inventory.h"
#include "localization/PhraseTable.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<Item> itemType("Item", [](auto& t) {
  t.field("ID", &Item::ID);
  t.field("Icon", &Item::Icon);
  t.field("ItemName", &Item::ItemName).template keysIn<PhraseTable>(PhraseTable::kResourcePath);
  t.field("QuantityUse", &Item::QuantityUse);
  t.operation("TakeItem", &Item::TakeItem);
});

bool Item::TakeItem() {
  // On a refusal the object stays active, so the item can be tried again.
  if (!Inventory::instance || !Inventory::instance->TakeItem(ID)) return false;
  object().setActive(false);
  return true;
}
