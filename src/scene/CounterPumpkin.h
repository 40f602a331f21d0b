// The counter of the pumpkins collected in the whole game ("CountPumpkin"); hidden once "Pumpkin" is 1.
#pragma once

#include "scene/CollectibleCounter.h"

class CounterPumpkin : public CollectibleCounter {
 public:
  CounterPumpkin() : CollectibleCounter("CountPumpkin", "Pumpkin") {}
};
