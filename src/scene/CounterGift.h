// The counter of the gifts collected in the whole game ("CountGift"); hidden once "Gift" is 1.
#pragma once

#include "scene/CollectibleCounter.h"

class CounterGift : public CollectibleCounter {
 public:
  CounterGift() : CollectibleCounter("CountGift", "Gift") {}
};
