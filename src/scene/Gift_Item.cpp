/*
 * Registers the gift on top of its CollectiblePiece base, adding `numGift` as a field.
 */
#include "scene/Gift_Item.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<Gift_Item> giftItemType("Gift_Item", [](auto& t) {
  t.template base<CollectiblePiece>();
  t.field("numGift", &Gift_Item::numGift);
});
