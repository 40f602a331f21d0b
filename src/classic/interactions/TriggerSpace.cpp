#include "classic/interactions/TriggerSpace.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<TriggerSpace> triggerSpaceType("TriggerSpace", [](auto& t) {
  t.field("Used", &TriggerSpace::Used);
});
