/*
 * Polls another object's Used flag and answers it once, so the object being used needs no
 * knowledge of this one.
 */
#include "classic/interactions/PlayAnimAfterUse.h"

#include "classic/interactions/Interactive.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

static const platform::Registration<PlayAnimAfterUse> playAnimAfterUseType("PlayAnimAfterUse", [](auto& t) {
  t.field("Ref", &PlayAnimAfterUse::Ref);
  t.field("AudioSrc", &PlayAnimAfterUse::AudioSrc);
  t.field("Clip", &PlayAnimAfterUse::Clip);
});

void PlayAnimAfterUse::onLevelStart() {
  if (!AudioSrc) AudioSrc = object().getComponent<platform::AudioSource>();
}

void PlayAnimAfterUse::tick(float) {
  if (Used || !Ref || !Ref->Used) return;
  // Set before the lookups, so a missing clip player, source or clip is not tried again on later
  // ticks.
  Used = true;
  if (auto* anim = object().getComponent<platform::ClipPlayer>()) anim->play();
  if (AudioSrc && Clip) {
    AudioSrc->clip = Clip;
    AudioSrc->play();
  }
}
