// The counter of the fish collected in the whole game ("CountFish"); hidden once "Fish" is 1.
#pragma once

#include "scene/CollectibleCounter.h"

class CounterFish : public CollectibleCounter {
 public:
  CounterFish() : CollectibleCounter("CountFish", "Fish") {}
};
