// The classic inventory: a fixed row of cells the player fills by taking items lying in the
// level, selects by tap, number keys or mouse wheel, and offers to objects that require an
// item; the catalogue of item definitions ("Database") it loads when created; and the help
// line through which it and the usable objects speak. Rebuilt with each level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classic/inventory/HelpText.h"
#include "classic/inventory/Item.h"
#include "classic/inventory/ItemCell.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"

class Inventory : public platform::Component, public platform::SingleInstance<Inventory> {
 public:
  static constexpr int kShortcutCells = 6;  // the number keys 1 to 6

  // Level data
  std::vector<platform::Ref<ItemCell>> Cells;  // in screen order
  platform::Ref<HelpText> Helper;
  std::shared_ptr<platform::AudioClip> TakeItemClip;
  std::shared_ptr<platform::AudioClip> ChooseItemClip;
  std::shared_ptr<platform::AudioClip> WrongItemClip;

  // Working state
  std::vector<platform::Ref<Item>> Database;  // the catalogue, loaded when created
  platform::Ref<ItemCell> ChoosedItem;        // the selected cell, or none

  // Puts item `id` into the first free cell and names it; false when the catalogue lacks it
  // or every cell is full.
  bool TakeItem(int id);
  // An object that requires item `id` asks for it: accepted (one use consumed) when the
  // selected cell holds it; otherwise the refusal sound (`FailedAudio`, else WrongItemClip)
  // and `OnWrongUse` are given.
  bool UseRequiereItem(int id, const std::string& OnWrongUse, platform::AudioSource* FailedAudio);
  // Empties the selected cell, whatever uses it has left.
  void RemoveChoosedItem();
  // Empties every cell that holds item `id`.
  void DropItem(int id);
  bool HaveItem(int id) const;
  // Selects `NewChoosedItem`, one of Cells (the cells' buttons call it).
  void ChooseItem(ItemCell* NewChoosedItem);
  Item* GetDBItemByID(int id) const;
  void ShowText(const std::string& Message);

  void onCreate() override;
  void tick(float dt) override;
  void onDestroy() override { releaseInstance(this); }

 private:
  // Position of `cell` in Cells, or -1.
  int cellIndex(const ItemCell* cell) const;
  // Whether a number key went down this frame.
  bool chooseByKeys();
  void chooseByWheel(float turn);
  void playSound(const std::shared_ptr<platform::AudioClip>& clip) const;
  void loadDatabase();
};
