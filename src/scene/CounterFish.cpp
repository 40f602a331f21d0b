/*
 * Registers CounterFish on top of CollectibleCounter, which does the counting.
 */
#include "scene/CounterFish.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<CounterFish> counterFishType("CounterFish", [](auto& t) { t.template base<CollectibleCounter>(); });
