// One collectible piece: a fish, numbered across the whole game by `numGift`.
#pragma once

#include "scene/CollectiblePiece.h"

class Fish_Item : public CollectiblePiece {
 public:
  int numGift = 0;

  Fish_Item() : CollectiblePiece("Fish_Item_") {}

 protected:
  int pieceNumber() const override { return numGift; }
};
