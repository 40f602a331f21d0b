/*
 * Registers CounterGift on top of CollectibleCounter, which does the counting.
 */
#include "scene/CounterGift.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<CounterGift> counterGiftType("CounterGift", [](auto& t) { t.template base<CollectibleCounter>(); });
