#include "classic/inventory/ItemCell.h"

#include "classic/inventory/Item.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<ItemCell> itemCellType("ItemCell", [](auto& t) {
  t.field("Icon", &ItemCell::Icon);
  t.field("Border", &ItemCell::Border);
  t.operation("UseItem", &ItemCell::UseItem);
  t.operation("FreePlace", &ItemCell::FreePlace);
  t.operation("ChooseItem", &ItemCell::ChooseItem);
});

void ItemCell::onCreate() {
  FreePlace();
  ChooseItem(false);
}

bool ItemCell::SetItem(const Item* NewItem) {
  // A negative number would read as a free cell.
  if (!NewItem || NewItem->ID < 0) return false;
  m_id = NewItem->ID;
  m_quantityUse = NewItem->QuantityUse;
  if (Icon) {
    Icon->sprite = NewItem->Icon;
    Icon->setEnabled(true);
  }
  return true;
}

void ItemCell::UseItem() {
  if (IsFree()) return;
  // A count of 0 (a catalogue mistake, reported when loaded) is used up at once rather than
  // wrapping round to endless uses.
  if (m_quantityUse <= 1) {
    FreePlace();
    return;
  }
  --m_quantityUse;
}

void ItemCell::FreePlace() {
  m_id = kNoItem;
  m_quantityUse = 1;
  if (Icon) Icon->setEnabled(false);
}

void ItemCell::ChooseItem(bool Flag) {
  if (Border) Border->setColor(Flag ? kChosenBorder : kOtherBorder);
}
