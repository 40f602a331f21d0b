/*
 * At level start, walks the listed pairs in order and hangs each item under its parent; an item
 * listed twice ends under the later parent.
 */
#include "scene/Variation.h"

#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<SetParent> setParentType("SetParent", [](auto& t) {
  t.field("Item", &SetParent::Item);
  t.field("Parent", &SetParent::Parent);
});

static const Registration<Variation> variationType("Variation", [](auto& t) {
  t.field("ForSetParent", &Variation::ForSetParent);
});

void Variation::onLevelStart() {
  for (const SetParent& pair : ForSetParent)
    if (pair.Item && pair.Parent) pair.Item->transform().setParent(&pair.Parent->transform());
}
