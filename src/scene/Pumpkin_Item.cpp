/*
 * Registers the pumpkin on top of its CollectiblePiece base, adding `namePumpkin` as a field.
 */
#include "scene/Pumpkin_Item.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<Pumpkin_Item> pumpkinItemType("Pumpkin_Item", [](auto& t) {
  t.template base<CollectiblePiece>();
  t.field("namePumpkin", &Pumpkin_Item::namePumpkin);
});
