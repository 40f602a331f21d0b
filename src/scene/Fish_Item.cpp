/*
 * Registers Fish_Item; numGift ends its preference key, as in "Fish_Item_7".
 */
#include "scene/Fish_Item.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<Fish_Item> fishItemType("Fish_Item", [](auto& t) {
  t.template base<CollectiblePiece>();
  t.field("numGift", &Fish_Item::numGift);
});
