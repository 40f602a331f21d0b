// An item of the classic inventory, by number: on each definition of the catalogue (packaged
// templates under "Database") and on each item lying in a level, which taking hides.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

class Item : public platform::Component {
 public:
  int ID = 0;  // the link between a level object, the catalogue and the objects' requirements
  std::shared_ptr<platform::Sprite> Icon;
  std::string ItemName = "Unknown";  // phrase key
  unsigned QuantityUse = 1;          // uses before the item is used up

  // Asks the inventory to take `ID`; when it fits, this object hides.
  bool TakeItem();
};
