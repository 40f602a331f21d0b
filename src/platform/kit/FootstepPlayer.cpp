/*
 * Plays step clips chosen by the tag of the collider the capsule last hit. A hit only stores the
 * tag; a step request then looks up the matching entry and hands one of its clips to playStep,
 * which plays it and raises onFootStep. With no matching entry, clip or audio source the step is
 * silent and the event isn't raised.
 */
#include "platform/kit/FootstepPlayer.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"

namespace platform {

static const Registration<Footsteps> footstepsType("Footsteps", [](auto& t) {
  t.field("SurfaceTag", &Footsteps::SurfaceTag);
  t.field("stepSounds", &Footsteps::stepSounds);
});

static const Registration<FootstepPlayer> footstepPlayerType("FootstepPlayer", [](auto& t) {
  t.field("footsteps", &FootstepPlayer::footsteps);
  t.field("jumpSound", &FootstepPlayer::jumpSound);
  t.field("landSound", &FootstepPlayer::landSound);
  t.field("audioSource", &FootstepPlayer::audioSource);
  t.field("volume", &FootstepPlayer::volume);
  t.operation("PlayFootstepSounds", &FootstepPlayer::playStepSound);
  t.operation("ResetFootstepSounds", &FootstepPlayer::playFirstStepSound);
});

void FootstepPlayer::onCreate() {
  if (!audioSource) audioSource = &object().getOrAddComponent<AudioSource>();
}

void FootstepPlayer::onCapsuleHit(const CapsuleHit& hit) {
  if (hit.collider) m_surfaceTag = hit.collider->object().tag;
}

// The first entry with the tag wins, so a later duplicate is never used. The pointer leads into
// `footsteps` and holds only until that vector changes.
Footsteps* FootstepPlayer::surface() {
  for (Footsteps& f : footsteps)
    if (f.SurfaceTag == m_surfaceTag) return &f;
  return nullptr;
}

void FootstepPlayer::playStep(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || !audioSource) return;
  audioSource->playOneShot(clip, volume);
  onFootStep.raise();
}

void FootstepPlayer::playStepSound() {
  Footsteps* f = surface();
  if (!f || f->stepSounds.empty()) return;
  auto& sounds = f->stepSounds;
  // A single clip has to repeat: the pick below starts at index 1 and needs at least two.
  if (sounds.size() == 1) return playStep(sounds[0]);
  // The sound just played moves to the front, where the next pick never looks.
  int pick = engine().random().range(1, static_cast<int>(sounds.size()));
  std::swap(sounds[0], sounds[static_cast<std::size_t>(pick)]);
  playStep(sounds[0]);
}

// Leaves the order alone, so the next random step picks an entry other than this one.
void FootstepPlayer::playFirstStepSound() {
  Footsteps* f = surface();
  if (f && !f->stepSounds.empty()) playStep(f->stepSounds[0]);
}

}  // namespace platform
