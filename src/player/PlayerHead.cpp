#include "player/PlayerHead.h"

#include "classic/interactions/Interactive.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<PlayerHead> playerHeadType("PlayerHead", [](auto& t) {
  t.field("UseKey", &PlayerHead::UseKey);
  t.field("NewSoundPrefab", &PlayerHead::NewSoundPrefab);
  t.field("IsDisabledPlayer", &PlayerHead::IsDisabledPlayer);
  t.field("CanUseInteractive", &PlayerHead::CanUseInteractive);
  t.operation("DisablePlayer", &PlayerHead::DisablePlayer);
  t.operation("SetCanUseInteractive", &PlayerHead::SetCanUseInteractive);
});

void PlayerHead::DisablePlayer(bool Flag) { IsDisabledPlayer = Flag; }
void PlayerHead::SetCanUseInteractive(bool Flag) { CanUseInteractive = Flag; }
void PlayerHead::PlaySound(std::shared_ptr<AudioClip>) {}
void PlayerHead::tick(float) {}
Interactive* PlayerHead::aimedInteractive() const { return nullptr; }
void PlayerHead::pressUseKey() {}
void PlayerHead::releaseUseKey() {}
