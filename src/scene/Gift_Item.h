// One collectible piece: a gift, numbered across the whole game by `numGift`.
#pragma once

#include "scene/CollectiblePiece.h"

class Gift_Item : public CollectiblePiece {
 public:
  int numGift = 0;

  Gift_Item() : CollectiblePiece("Gift_Item_") {}

 protected:
  int pieceNumber() const override { return numGift; }
};
