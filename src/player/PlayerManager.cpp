#include "player/PlayerManager.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<PlayerManager> playerManagerType("PlayerManager", [](auto& t) {
  t.field("PlayerName", &PlayerManager::PlayerName);
  t.field("IsDead", &PlayerManager::IsDead);
});
