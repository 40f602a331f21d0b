// One collectible piece: a pumpkin, numbered across the whole game by `namePumpkin`.
#pragma once

#include "scene/CollectiblePiece.h"

class Pumpkin_Item : public CollectiblePiece {
 public:
  int namePumpkin = 0;

  Pumpkin_Item() : CollectiblePiece("Pumpkin_Item_") {}

 protected:
  int pieceNumber() const override { return namePumpkin; }
};
