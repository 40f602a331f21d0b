/*
 * Lets the player use objects with a key and plays one-off sounds. A use has two halves: the press
 * remembers the object the view ray meets, and the release uses it if the press was short and the
 * ray still meets the same object. While touch controls are in use or the player is disabled, the
 * key isn't read.
 */
#include "player/PlayerHead.h"

#include "classic/interactions/Interactive.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/LevelLoader.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/FP_Controller.h"

using namespace platform;

static const Registration<PlayerHead> playerHeadType("PlayerHead", [](auto& t) {
  t.field("UseKey", &PlayerHead::UseKey);
  t.field("NewSoundPrefab", &PlayerHead::NewSoundPrefab);
  t.field("IsDisabledPlayer", &PlayerHead::IsDisabledPlayer);
  t.field("CanUseInteractive", &PlayerHead::CanUseInteractive);
  t.operation("DisablePlayer", &PlayerHead::DisablePlayer);
  t.operation("SetCanUseInteractive", &PlayerHead::SetCanUseInteractive);
});

bool PlayerHead::touchInputInUse() {
  const FP_Controller* body = FP_Controller::instance;
  // Without a body or an input provider the player counts as using the keyboard.
  return body && body->playerInput && body->playerInput->touchInUse();
}

void PlayerHead::DisablePlayer(bool Flag) {
  IsDisabledPlayer = Flag;
  // The body keeps its own switch, so both are set together here.
  if (FP_Controller::instance) FP_Controller::instance->canControl = !Flag;
}

void PlayerHead::SetCanUseInteractive(bool Flag) { CanUseInteractive = Flag; }

void PlayerHead::tick(float dt) {
  // Counted before the early return, so a press goes on ageing while the key isn't read.
  if (IsPressed) Waiting += dt;
  if (touchInputInUse() || IsDisabledPlayer) return;
  const Input& input = engine().system<Input>();
  if (input.keyDown(UseKey)) pressUseKey();
  else if (input.keyUp(UseKey)) releaseUseKey();
}

Interactive* PlayerHead::aimedInteractive() const {
  // Through layer 2 and trigger volumes, never stopping at the player's own body.
  const SceneObject* body = FP_Controller::instance ? &FP_Controller::instance->object() : nullptr;
  const QueryFilter filter{LayerMask::except({kIgnoredLayer}), TriggerQuery::Ignore, body};
  auto hit = engine().system<PhysicsWorld>().raycast(transform().position(), transform().forward(), kUseReach, filter);
  // The component must sit on the object the ray hits first; a solid object in front without one
  // blocks the use.
  return hit ? hit->object->getComponent<Interactive>() : nullptr;
}

void PlayerHead::pressUseKey() {
  if (!CanUseInteractive) return;
  Interactive* aimed = aimedInteractive();
  if (!aimed) return;
  LastInteractive = aimed;
  IsPressed = true;
  Waiting = 0;
}

void PlayerHead::releaseUseKey() {
  // Only a press that found an object, and only while that object still exists.
  if (!IsPressed) return;
  IsPressed = false;
  // CanUseInteractive is tested again because it may have been switched off since the press.
  if (Waiting > kLongestTap || !LastInteractive || !CanUseInteractive) return;
  // Aiming a second time lets the player cancel by looking away before letting go.
  if (aimedInteractive() == LastInteractive.get()) LastInteractive->Use(false);
}

void PlayerHead::PlaySound(std::shared_ptr<AudioClip> Clip) {
  if (!Clip || NewSoundPrefab.empty()) return;
  // Each sound gets its own copy, so overlapping sounds don't cut each other off.
  SceneObject* copy = spawnTemplate(NewSoundPrefab, &object());
  if (!copy) return;
  AudioSource* source = copy->getComponentInChildren<AudioSource>();
  if (!source) {
    engine().log().error("PlayerHead on " + object().path() + ": the sound template \"" + NewSoundPrefab +
                         "\" has no AudioSource");
    engine().scene().destroy(*copy);
    return;
  }
  source->clip = Clip;
  source->play();
  // The copy goes once its sound is over.
  Ref<SceneObject> spawned = copy;
  // The copy may be destroyed before its sound ends, so the callback holds a Ref it can test
  // instead of the raw pointer.
  schedule("PlaySound", Clip->length(), [spawned] {
    if (spawned) engine().scene().destroy(*spawned);
  });
}
