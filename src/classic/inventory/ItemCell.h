// One on-screen cell of the classic inventory: free, or holding one item number with the uses
// it has left; its icon shows the item and its border's colour marks the selected cell.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

class Item;

class ItemCell : public platform::Component {
 public:
  static constexpr platform::Color kChosenBorder = platform::Color::bytes(255, 0, 0, 78);
  static constexpr platform::Color kOtherBorder = platform::Color::bytes(255, 255, 255, 36);
  static constexpr int kNoItem = -1;

  // Level data
  platform::Ref<platform::Image> Icon;    // hidden while the cell is free
  platform::Ref<platform::Image> Border;

  bool IsFree() const { return m_id == kNoItem; }
  int ID() const { return m_id; }
  unsigned QuantityUse() const { return m_quantityUse; }

  // Holds `NewItem` (its number, icon and uses); false without an item.
  bool SetItem(const Item* NewItem);
  // One use; the last one frees the cell (it stays selected).
  void UseItem();
  void FreePlace();
  void ChooseItem(bool Flag);

  void onCreate() override;

 private:
  int m_id = kNoItem;
  unsigned m_quantityUse = 1;
};
