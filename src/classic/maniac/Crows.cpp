/*
 * Plays the flock's animation and sound on a trigger, then makes a noise if no alert is running.
 */
#include "classic/maniac/Crows.h"

#include "classic/maniac/Noise.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

static const Registration<Crows> crowsType("Crows", [](auto& t) {
  t.field("Anim", &Crows::Anim);
  t.field("AnimClip", &Crows::AnimClip);
  t.field("Audio", &Crows::Audio);
  t.field("AudioClip", &Crows::AudioClip);
  t.operation("Trigger", &Crows::Trigger);
});

void Crows::Trigger() {
  if (Anim && AnimClip) {
    Anim->setClip(AnimClip);
    Anim->play();
  }
  if (Audio && AudioClip) {
    Audio->clip = AudioClip;
    Audio->play();
  }
  // Only the noise depends on the alert; the animation and the sound above are played on every
  // call.
  if (Noise::instance && !Noise::instance->makedNoise) Noise::instance->MakeNoise(false, true, true);
}
