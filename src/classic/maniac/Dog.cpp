/*
 * Picks one of four states each frame from the player's distance and the running alert, biting
 * first, then barking, then growling or calm. Sounds, noise and speed changes hang on enter, which
 * returns true only on a change of state, so they happen once per change and not every frame. A
 * bite slows the player, and entering any other state gives the speeds back.
 */
#include "classic/maniac/Dog.h"

#include <cmath>

#include "classic/maniac/ManiacLogic.h"
#include "classic/maniac/Noise.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "player/FP_Controller.h"

using namespace platform;

static const Registration<Dog> dogType("Dog", [](auto& t) {
  t.field("RawrDistance", &Dog::RawrDistance);
  t.field("EatDistance", &Dog::EatDistance);
  t.field("SlowMultiplier", &Dog::SlowMultiplier);
  t.field("RawrClip", &Dog::RawrClip);
  t.field("EatClip", &Dog::EatClip);
  t.field("AlarmClip", &Dog::AlarmClip);
  t.field("SoundForSayPlayerDog", &Dog::SoundForSayPlayerDog);
  t.field("Anim", &Dog::Anim);
  t.field("Audio", &Dog::Audio);
  t.field("FirstLook", &Dog::FirstLook);
});

namespace {

bool alertRunning() { return Noise::instance && Noise::instance->makedNoise; }

}  // namespace

// A point one unit ahead, saved before tick starts turning the dog, so the resting direction is
// not lost.
void Dog::onLevelStart() { FirstLook = transform().position() + transform().forward(); }

// The controller's parameter wins over m_state, so a state changed there counts as the current
// one.
int Dog::state() const { return Anim && Anim->hasParameter(kStateParameter) ? Anim->getInteger(kStateParameter) : m_state; }

bool Dog::enter(State next, const std::shared_ptr<AudioClip>& clip) {
  if (state() == next) return false;
  m_state = next;
  if (Anim && Anim->hasParameter(kStateParameter)) Anim->setInteger(kStateParameter, next);
  if (Audio) {
    Audio->clip = clip;
    Audio->play();
  }
  return true;
}

// Level data may give any number; one that would stop the player dead or make his speed no
// number is taken as no slowing at all.
float Dog::slowMultiplier() const {
  if (std::isfinite(SlowMultiplier) && SlowMultiplier >= 0 && SlowMultiplier <= 1) return SlowMultiplier;
  engine().log().error("[Dog] " + object().path() + ": SlowMultiplier must be within 0..1; the player is not slowed");
  return 1;
}

void Dog::restorePlayerSpeeds() {
  if (FP_Controller::instance) FP_Controller::instance->BackSpeed();
}

void Dog::bite() {
  if (!enter(Biting, EatClip)) return;  // once per approach
  ManiacLogic* maniac = ManiacLogic::instance;
  // During a search the chase replaces both the noise and the cry; the slowing below applies
  // either way.
  if (maniac && maniac->IsManiacSearch()) {
    maniac->ChaseForPlayer();
  } else {
    if (Noise::instance) Noise::instance->MakeNoise(false, false, true);
    if (FP_Controller::instance) FP_Controller::instance->Say(SoundForSayPlayerDog);
  }
  restorePlayerSpeeds();  // a second bite slows from the full speeds, never below the multiplier
  if (FP_Controller::instance) FP_Controller::instance->ChangeSpeed(slowMultiplier());
}

void Dog::calmDown() {
  transform().lookAt(FirstLook);
  if (!enter(Calm, nullptr)) return;
  if (Audio) Audio->stop();
  restorePlayerSpeeds();
}

// Using the dog's own height keeps the turn level, so it does not tilt towards a higher or lower
// player.
void Dog::facePlayer(Vec3 player) { transform().lookAt({player.x, transform().position().y, player.z}); }

void Dog::tick(float) {
  // The resting direction comes first, so it holds when there is no player or the distance is not
  // finite; otherwise facePlayer overrides it below.
  transform().lookAt(FirstLook);
  FP_Controller* player = FP_Controller::instance;
  if (!player) return;
  const Vec3 playerPosition = player->transform().position();
  const float d = distance(transform().position(), playerPosition);
  if (!std::isfinite(d)) return;
  if (d < EatDistance) {
    bite();
  } else if (!alertRunning()) {
    // With the default distances and no alert, the dog bites at 4, growls at 5 and at 10, and is
    // calm at 10.5. The negated test also makes a RawrDistance that is no number end in calm.
    if (!(d <= RawrDistance)) return calmDown();
    if (enter(Growling, RawrClip)) restorePlayerSpeeds();
  } else if (enter(Barking, AlarmClip)) {
    restorePlayerSpeeds();
  }
  facePlayer(playerPosition);
}
