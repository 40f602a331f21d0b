/*
 * Keeps a row of cells holding items by id, and one selected cell whose item the player is about
 * to use. Item records are loaded once into Database, and taking or naming an item looks its id up
 * there. Keys, wheel and buttons all end in ChooseItem(), which moves the selection and tells the
 * cells; UseRequiereItem() then tests that selection. Messages go out through Helper and sounds
 * through the player's head, and both are dropped quietly when those are absent.
 */
#include "classic/inventory/Inventory.h"

#include <cmath>

#include "classic/inventory/ItemCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "player/PlayerHead.h"

using platform::Ref;

static const platform::Registration<Inventory> inventoryType("Inventory", [](auto& t) {
  t.field("Cells", &Inventory::Cells);
  t.field("Helper", &Inventory::Helper);
  t.field("TakeItemClip", &Inventory::TakeItemClip);
  t.field("ChooseItemClip", &Inventory::ChooseItemClip);
  t.field("WrongItemClip", &Inventory::WrongItemClip);
  t.operation("TakeItem", &Inventory::TakeItem);
  t.operation("RemoveChoosedItem", &Inventory::RemoveChoosedItem);
  t.operation("DropItem", &Inventory::DropItem);
  t.operation("ChooseItem", &Inventory::ChooseItem);
  t.operation("ShowText", &Inventory::ShowText);
});

void Inventory::onCreate() {
  // An inventory whose claim is refused stops before loading, so its Database stays empty and its
  // TakeItem() finds nothing.
  if (!claimInstance(this, "More than one Inventory")) return;
  loadDatabase();
}

void Inventory::loadDatabase() {
  platform::SceneObject& holder = platform::engine().scene().createObject("Database", &object());
  holder.setActive(false);
  std::vector<platform::LoadError> errors;
  for (Item* item : ItemCatalogue::load(holder, errors)) Database.emplace_back(item);
  // Errors are reported after the items are stored, so a faulty entry does not keep the items that
  // were returned out of Database.
  for (const platform::LoadError& e : errors) platform::engine().log().error(e.text());
}

Item* Inventory::GetDBItemByID(int id) const {
  for (const Ref<Item>& item : Database)
    if (item && item->ID == id) return item.get();
  return nullptr;
}

// Fills the first free cell in row order. False means the item was not stored, because the id is
// unknown, no cell is free or the cell refused it, so a caller should remove the item from the
// world only on true.
bool Inventory::TakeItem(int id) {
  const Item* item = GetDBItemByID(id);
  if (!item) {
    platform::engine().log().error("Не найден предмет с id: " + std::to_string(id));
    return false;
  }
  for (const Ref<ItemCell>& cell : Cells) {
    if (!cell || !cell->IsFree()) continue;
    // A refusal ends the search; later free cells are not tried.
    if (!cell->SetItem(item)) return false;
    ShowText(item->ItemName);
    playSound(TakeItemClip);
    return true;
  }
  return false;
}

bool Inventory::UseRequiereItem(int id, const std::string& OnWrongUse, platform::AudioSource* FailedAudio) {
  // Carrying the item is not enough: its cell must be the selected one, so this can fail while
  // HaveItem() is true for the same id. The free check comes first because the selection may rest
  // on an empty cell.
  if (ChoosedItem && !ChoosedItem->IsFree() && ChoosedItem->ID() == id) {
    ChoosedItem->UseItem();
    return true;
  }
  // The caller's own failure sound replaces the general one; the two are not played together.
  if (FailedAudio) FailedAudio->play();
  else playSound(WrongItemClip);
  ShowText(OnWrongUse);
  return false;
}

void Inventory::RemoveChoosedItem() {
  // ChoosedItem itself is not cleared, so the selection stays on this cell and the wheel goes on
  // from here.
  if (ChoosedItem) ChoosedItem->FreePlace();
}

void Inventory::DropItem(int id) {
  // Does not stop at the first match: each cell holding this id is emptied.
  for (const Ref<ItemCell>& cell : Cells)
    if (cell && !cell->IsFree() && cell->ID() == id) cell->FreePlace();
}

bool Inventory::HaveItem(int id) const {
  for (const Ref<ItemCell>& cell : Cells)
    if (cell && !cell->IsFree() && cell->ID() == id) return true;
  return false;
}

int Inventory::cellIndex(const ItemCell* cell) const {
  // Tested first because an unset entry in Cells could otherwise compare equal to null and give a
  // valid index for no cell.
  if (!cell) return -1;
  for (std::size_t i = 0; i < Cells.size(); ++i)
    if (Cells[i] == cell) return static_cast<int>(i);
  return -1;
}

void Inventory::ChooseItem(ItemCell* NewChoosedItem) {
  // A button bound to a cell of another row, or to nothing, would leave a selection no key
  // or wheel turn can move from.
  if (cellIndex(NewChoosedItem) < 0) {
    platform::engine().log().error("Inventory on " + object().path() + ": ChooseItem was given " +
                                   (NewChoosedItem ? NewChoosedItem->describe() : std::string("no cell")) +
                                   ", which is not one of its Cells");
    return;
  }
  ChoosedItem = NewChoosedItem;
  // Visits the whole row, not just the new cell, so that the one chosen before is told it no
  // longer is.
  for (const Ref<ItemCell>& cell : Cells) {
    if (!cell) continue;
    const bool chosen = cell == NewChoosedItem;
    cell->ChooseItem(chosen);
    if (!chosen) continue;
    // An empty cell can be chosen too: the sound plays, but there is no name to show.
    if (const Item* item = cell->IsFree() ? nullptr : GetDBItemByID(cell->ID())) ShowText(item->ItemName);
    playSound(ChooseItemClip);
  }
}

void Inventory::ShowText(const std::string& Message) {
  if (Helper) Helper->ShowText(Message);
}

void Inventory::tick(float) {
  // A number key wins over a wheel turn in the same tick, so the selection moves at most once.
  if (chooseByKeys()) return;
  const float turn = platform::engine().system<platform::Input>().mouseWheel().y;
  if (turn != 0 && std::isfinite(turn)) chooseByWheel(turn);
}

bool Inventory::chooseByKeys() {
  static constexpr platform::Key kDigits[kShortcutCells] = {platform::Key::Digit1, platform::Key::Digit2,
                                                            platform::Key::Digit3, platform::Key::Digit4,
                                                            platform::Key::Digit5, platform::Key::Digit6};
  platform::Input& input = platform::engine().system<platform::Input>();
  for (int i = 0; i < kShortcutCells; ++i) {
    if (!input.keyDown(kDigits[i])) continue;
    // A row shorter than six cells has no cell for the higher keys.
    if (i < static_cast<int>(Cells.size()) && Cells[i]) ChooseItem(Cells[i].get());
    // The press counts as handled even when it has no cell, so the wheel is not read in this tick.
    // If several digits go down together, the lowest one wins.
    return true;
  }
  return false;
}

void Inventory::chooseByWheel(float turn) {
  const int count = static_cast<int>(Cells.size());
  const int current = cellIndex(ChoosedItem.get());
  // With none selected the first live cell; else the next live one that way, round the row.
  const int step = current < 0 ? 1 : turn > 0 ? count - 1 : 1;
  // Stepping by count - 1 is one step back without going negative: with six cells and cell 2
  // chosen, an upward turn gives (2 + 5) % 6 = 1. With none chosen, starting at 5 makes the first
  // step land on 0.
  int next = current < 0 ? count - 1 : current;
  // At most one full round, ending on the starting cell, so a row of unset cells cannot loop
  // forever. With an empty row the body never runs, which also keeps the remainder from dividing
  // by zero.
  for (int tried = 0; tried < count; ++tried) {
    next = (next + step) % count;
    if (Cells[next]) {
      ChooseItem(Cells[next].get());
      return;
    }
  }
}

void Inventory::playSound(const std::shared_ptr<platform::AudioClip>& clip) const {
  if (clip && PlayerHead::instance) PlayerHead::instance->PlaySound(clip);
}
