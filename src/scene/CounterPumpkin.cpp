/*
 * Registers CounterPumpkin on top of CollectibleCounter, which does the counting.
 */
#include "scene/CounterPumpkin.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<CounterPumpkin> counterPumpkinType("CounterPumpkin", [](auto& t) { t.template base<CollectibleCounter>(); });
