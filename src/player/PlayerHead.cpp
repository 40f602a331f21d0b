#include "player/PlayerHead.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<PlayerHead> playerHeadType("PlayerHead", [](auto& t) {
  t.field("IsDisabledPlayer", &PlayerHead::IsDisabledPlayer);
});
