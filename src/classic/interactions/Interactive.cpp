/*
 * Turns taps and hard uses into one of the object's action kinds. A tap is filtered by press
 * length and reach and then by playerChecks, while a hard use goes straight on; perform picks the
 * action and, if it took place, afterPerformed logs it and passes it on to the linked object, the
 * hints and the noise. `Used` is the state nearly everything here shares: actions set it, and
 * other objects read it as their condition. tick counts the locks down, drives a sprung trap and
 * breaks off animations whose condition no longer holds. initialize has to run before an action or
 * a reset, so both call it themselves.
 */
#include "classic/interactions/Interactive.h"

#include <cmath>
#include <string>

#include "classic/interactions/Helper.h"
#include "classic/interactions/TriggerSpace.h"
#include "classic/inventory/Inventory.h"
#include "classic/inventory/Item.h"
#include "classic/maniac/ManiacLogic.h"
#include "classic/maniac/Noise.h"
#include "localization/PhraseTable.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/InputProvider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "player/FP_Controller.h"
#include "player/FP_Lookpad.h"
#include "player/PlayerHead.h"
#include "player/PlayerManager.h"

using platform::Ref;
using platform::SceneObject;

// These spellings are the ones level data uses, odd ones included, so renaming an entry cuts off
// the data written with it. kindName reads the same table for the log.
static const platform::EnumRegistration<MethodUseEnum> methodUseNames("MethodUseEnum", {
    {"PlayAnim", MethodUseEnum::PlayAnim},
    {"Item", MethodUseEnum::Item},
    {"ShowLetter", MethodUseEnum::ShowLetter},
    {"ShowMesh", MethodUseEnum::ShowMesh},
    {"PlayAnimAndActiveObj", MethodUseEnum::PlayAnimAndActiveObj},
    {"ShowMessage", MethodUseEnum::ShowMessage},
    {"DropItem", MethodUseEnum::DropItem},
    {"DisactiveObj", MethodUseEnum::DisactiveObj},
    {"ActiveObj", MethodUseEnum::ActiveObj},
    {"SwitchObj", MethodUseEnum::SwitchObj},
    {"ShowMessageAndSwitchObj", MethodUseEnum::ShowMessageAndSwitchObj},
    {"PlayAnimAndActivePhisics", MethodUseEnum::PlayAnimAndActivePhisics},
    {"PlayAnimAndActiveEmission", MethodUseEnum::PlayAnimAndActiveEmission},
    {"Destruction", MethodUseEnum::Destruction},
    {"ActivePhysics", MethodUseEnum::ActivePhysics},
    {"PlayAnimAndDisactiveObj", MethodUseEnum::PlayAnimAndDisactiveObj},
    {"ActiveObjAndChangeMaterial", MethodUseEnum::ActiveObjAndChangeMaterial},
    {"Trap", MethodUseEnum::Trap},
    {"PlayAnimAndDisactiveParticle", MethodUseEnum::PlayAnimAndDisactiveParticle},
    {"PlaySound", MethodUseEnum::PlaySound},
    {"InvokeEvent", MethodUseEnum::InvokeEvent},
});

// `Used` and `LockForUse` are registered along with the settings although they change during play;
// the other working state, such as the trap's hold on the player, is not.
static const platform::Registration<Interactive> interactiveType("Interactive", [](auto& t) {
  t.field("MethodUse", &Interactive::MethodUse);
  t.field("SingleUse", &Interactive::SingleUse);
  t.field("CanUnUse", &Interactive::CanUnUse);
  t.field("HideColliderAfterUse", &Interactive::HideColliderAfterUse);
  t.field("DisattachParentAfterUse", &Interactive::DisattachParentAfterUse);
  t.field("IsUsedFromStart", &Interactive::IsUsedFromStart);
  t.field("Anim", &Interactive::Anim);
  t.field("ResetAnimClip", &Interactive::ResetAnimClip);
  t.field("AudioSrc", &Interactive::AudioSrc);
  t.field("SuccessAudio", &Interactive::SuccessAudio);
  t.field("Audio", &Interactive::Audio);
  t.field("CloseAudio", &Interactive::CloseAudio);
  t.field("FailedAudio", &Interactive::FailedAudio);
  t.field("FailedAudioSay", &Interactive::FailedAudioSay);
  t.field("RequierePlace", &Interactive::RequierePlace);
  t.field("RequiereItem", &Interactive::RequiereItem);
  t.field("ShowObjAfterUseItem", &Interactive::ShowObjAfterUseItem);
  t.field("HideObjAfterUseItem", &Interactive::HideObjAfterUseItem);
  t.field("CantUseBeforeUse", &Interactive::CantUseBeforeUse);
  t.field("CantUseBeforeUnUse", &Interactive::CantUseBeforeUnUse);
  t.field("PlayAfterItemUse", &Interactive::PlayAfterItemUse);
  t.field("MessageOnWrongUse", &Interactive::MessageOnWrongUse).template keysIn<PhraseTable>(PhraseTable::kResourcePath);
  t.field("InfoMessage", &Interactive::InfoMessage).template keysIn<PhraseTable>(PhraseTable::kResourcePath);
  t.field("MakeNoise", &Interactive::MakeNoise);
  t.field("MakeNoiseOnWrong", &Interactive::MakeNoiseOnWrong);
  t.field("Letter", &Interactive::Letter);
  t.field("ActiveObj", &Interactive::ActiveObj);
  t.field("RequiereHideObj", &Interactive::RequiereHideObj);
  t.field("RequiereUsed", &Interactive::RequiereUsed);
  t.field("RequiereUnUsed", &Interactive::RequiereUnUsed);
  t.field("DestroyParts", &Interactive::DestroyParts);
  t.field("VelocityParts", &Interactive::VelocityParts);
  t.field("SendUseAfterUse", &Interactive::SendUseAfterUse);
  t.field("PlayerReplic", &Interactive::PlayerReplic);
  t.field("TriggerForPlayerReplic", &Interactive::TriggerForPlayerReplic);
  t.field("ManiacReplic", &Interactive::ManiacReplic);
  t.field("ManiacReplicInOtherRoom", &Interactive::ManiacReplicInOtherRoom);
  t.field("ManiacTimeline", &Interactive::ManiacTimeline);
  t.field("ManiacTimelineInOtherRoom", &Interactive::ManiacTimelineInOtherRoom);
  t.field("CanUseWhileChasing", &Interactive::CanUseWhileChasing);
  t.field("ChangeToMaterial", &Interactive::ChangeToMaterial);
  t.field("TargetForMaterial", &Interactive::TargetForMaterial);
  t.field("CountToReleaseTrap", &Interactive::CountToReleaseTrap);
  t.field("SpeedOfCloseTrap", &Interactive::SpeedOfCloseTrap);
  t.field("SoundForTryReleaseTrap", &Interactive::SoundForTryReleaseTrap);
  t.field("SoundForSayPlayerTrap", &Interactive::SoundForSayPlayerTrap);
  t.field("SpeedAnimToReleaseTrap", &Interactive::SpeedAnimToReleaseTrap);
  t.field("NewEvent", &Interactive::NewEvent);
  t.field("CanUseWhileManiacCheck", &Interactive::CanUseWhileManiacCheck);
  t.field("Interraptable", &Interactive::Interraptable);
  t.field("ChangeCheckInOtherRoom", &Interactive::ChangeCheckInOtherRoom);
  t.field("OneTimeCheck", &Interactive::OneTimeCheck);
  t.field("Used", &Interactive::Used);
  t.field("LockForUse", &Interactive::LockForUse);
  t.operation("Use", &Interactive::Use);
  t.operation("PowerUse", &Interactive::PowerUse);
  t.operation("PowerUseIfNotUsed", &Interactive::PowerUseIfNotUsed);
  t.operation("PowerUseIfUsed", &Interactive::PowerUseIfUsed);
  t.operation("PowerUseWithoutSound", &Interactive::PowerUseWithoutSound);
  t.operation("ResetAnim", &Interactive::ResetAnim);
  t.operation("ChangeRequiereItem", &Interactive::ChangeRequiereItem);
  t.operation("FixUsed", &Interactive::FixUsed);
  t.operation("SetLock", &Interactive::SetLock);
  t.operation("Hide", &Interactive::Hide);
  t.operation("TriggerSay", &Interactive::TriggerSay);
  t.operation("MakeNoiseFunc", &Interactive::MakeNoiseFunc);
  t.operation("GamePaused", &Interactive::GamePaused);
  t.operation("GameUnpaused", &Interactive::GameUnpaused);
});

namespace {

constexpr const char* kEmissionProperty = "_On";

// An unset reference counts as inactive, and so does an object whose parent is switched off.
bool active(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }

void setActive(const Ref<SceneObject>& o, bool on) {
  if (o) o->setActive(on);
}

void setBoxCollider(const Ref<SceneObject>& o, bool enabled) {
  if (!o) return;
  if (auto* box = o->getComponent<platform::BoxCollider>()) box->setEnabled(enabled);
}

// Keeps a NaN or infinite number from level data or a caller out of velocities, clip speeds and
// timers.
float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// The player's head: the head component, else the main camera.
const platform::Transform* playerHead() {
  if (PlayerHead::instance) return &PlayerHead::instance->transform();
  if (platform::Camera* camera = platform::Camera::main()) return &camera->transform();
  return nullptr;
}

void makeNoise(bool needPlayerTalkAfter, bool playerTalk, bool needManiacTalk) {
  if (Noise::instance) Noise::instance->MakeNoise(needPlayerTalkAfter, playerTalk, needManiacTalk);
}

// The kind's name as level data writes it.
std::string kindName(MethodUseEnum kind) {
  const platform::EnumInfo* names = platform::TypeRegistry::instance().findEnum(typeid(MethodUseEnum));
  const std::string* name = names ? names->nameOf(static_cast<int>(kind)) : nullptr;
  return name ? *name : std::to_string(static_cast<int>(kind));
}

// Without a maniac in the level both questions are answered with no.
bool maniacChasing() { return ManiacLogic::instance && ManiacLogic::instance->IsChasing; }
bool maniacInOtherRoom() { return ManiacLogic::instance && ManiacLogic::instance->InOtherRoom; }

}  // namespace

// Runs once, at level start or earlier if a use or a reset comes first. DefaultClip has to be
// noted here, before ResetAnim can put another clip into the player; both play directions go back
// to it.
void Interactive::initialize() {
  if (IsInitialized) return;
  IsInitialized = true;
  if (MethodUse == MethodUseEnum::PlayAnimAndActiveEmission) setActiveObjEmission(false);
  if (!Anim) Anim = object().getComponent<platform::ClipPlayer>();
  if (Anim) DefaultClip = Anim->clip();
  if (!AudioSrc) AudioSrc = object().getComponent<platform::AudioSource>();
  // The item already lies in its place at the start, so the object counts as used and its collider
  // is off, just as performDropItem would leave it.
  if (MethodUse == MethodUseEnum::DropItem && active(ActiveObj)) {
    Used = true;
    setOwnCollider(false);
  }
  // Sets the flag alone: no clip, sound or linked object follows. The first use of a toggling
  // object then goes backwards, and a single-use one has nothing left to do.
  if (IsUsedFromStart) Used = true;
}

void Interactive::onLevelStart() { initialize(); }

void Interactive::onEnable() {
  // An item that is switched on again counts as not taken, so `CanUnUse` being false does not bar
  // taking it once more.
  if (MethodUse == MethodUseEnum::Item) Used = false;
}

// ---- Use ----

void Interactive::Use(bool HardUse) {
  initialize();
  // With A sending its use to B and B back to A, a use of A performs A, then B, and B's call to A
  // ends here. Without the flag the two would call each other without end.
  if (LockForUse > 0 || m_inUse) return;
  m_inUse = true;
  // Clears the flag on every way out of the method, the early return after a failed check
  // included.
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{m_inUse};

  if (HardUse) {
    // Set before the action starts, so that updateInterruption does not cut off the clip a hard
    // use plays even if the object's conditions are not met.
    WaitingForLock = kHardUseLock;
  } else if (playerChecks() != Gate::Pass) {
    return;
  }
  // A use that the action turned down leaves no trace: no log line, no noise and no chained use.
  if (perform(HardUse)) afterPerformed();
}

// Ignore drops the tap without a word from this object, while Refuse means the player was told
// why; Use stops for either. The silent tests of the player's state and place come ahead of
// itemCheck, because that one plays sounds and can use up the item.
Interactive::Gate Interactive::playerChecks() {
  if (!PlayerHead::playerMayUseObjects()) return Gate::Ignore;
  if (maniacChasing() && !CanUseWhileChasing) return Gate::Ignore;
  if (Noise::instance && !Noise::instance->CanNoise && !CanUseWhileManiacCheck) return Gate::Ignore;

  // The two conditions read different things. The first asks IsUsed, so an animated object has to
  // finish its clip before it counts; the second reads the bare flag, which changes as soon as the
  // clip starts. For both, an object that is not active in the scene blocks the use.
  const bool beforeUseMissing =
      CantUseBeforeUse && (!CantUseBeforeUse->IsUsed() || !CantUseBeforeUse->object().activeInHierarchy());
  const bool beforeUnUseMissing =
      CantUseBeforeUnUse && (CantUseBeforeUnUse->Used || !CantUseBeforeUnUse->object().activeInHierarchy());
  if (beforeUseMissing || beforeUnUseMissing) {
    refuse();
    return Gate::Refuse;
  }
  if (!playerInRequiredPlace()) return Gate::Ignore;
  if (Gate item = itemCheck(); item != Gate::Pass) return item;

  // As above, an animated entry counts once its clip has ended, whereas the list after this one
  // goes by the bare flag. Unset entries are skipped.
  for (const Ref<Interactive>& entry : RequiereUsed) {
    if (entry && !entry->IsUsed()) {
      refuse();
      return Gate::Refuse;
    }
  }
  for (const Ref<Interactive>& entry : RequiereUnUsed) {
    if (entry && entry->Used) {
      refuse();
      return Gate::Refuse;
    }
  }
  // For an object that may not be switched back. This refusal shows the message but makes no
  // noise, unlike refuse().
  if (!CanUnUse && Used) {
    showMessage(MessageOnWrongUse);
    return Gate::Refuse;
  }
  // A tap on a trap means something only while it holds the player. Springing it takes a hard use,
  // which does not come through here.
  if (MethodUse == MethodUseEnum::Trap && !m_holdsPlayer) return Gate::Ignore;
  return Gate::Pass;
}

Interactive::Gate Interactive::itemCheck() {
  if (RequiereItem < 0) return Gate::Pass;
  const bool dropKind = MethodUse == MethodUseEnum::DropItem;
  // The place is already filled, so the selected item must not be used up on it.
  if (dropKind && active(ActiveObj)) return Gate::Ignore;
  if (FailedAudioSay && FP_Controller::instance) FP_Controller::instance->Say(FailedAudioSay);
  if (FailedAudio && AudioSrc) AudioSrc->clip = FailedAudio;

  platform::AudioSource* refusalSource = FailedAudio ? AudioSrc.get() : nullptr;
  const bool accepted =
      Inventory::instance && Inventory::instance->UseRequiereItem(RequiereItem, MessageOnWrongUse, refusalSource);
  if (!accepted) {
    if (MakeNoiseOnWrong) makeNoise(true, true, true);
    return Gate::Refuse;
  }
  // Dropping takes the item out of the inventory and keeps `RequiereItem`, so the place asks for
  // an item again once its object has been taken away.
  if (dropKind) Inventory::instance->RemoveChoosedItem();
  playSound(SuccessAudio);
  if (dropKind) return Gate::Pass;
  // From here on the object asks for no item: later uses pass at the top of this method, and
  // IsFree answers true.
  RequiereItem = -1;
  setActive(ShowObjAfterUseItem, true);
  setActive(HideObjAfterUseItem, false);
  // Without `PlayAfterItemUse` the tap is spent on the item, for example unlocking a door, and a
  // second tap is needed to perform the action. In that case `Used` stays as it was.
  return PlayAfterItemUse ? Gate::Pass : Gate::Ignore;
}

void Interactive::refuse() {
  showMessage(MessageOnWrongUse);
  if (MakeNoiseOnWrong) makeNoise(true, true, true);
}

// No required place means anywhere will do. A place without a box collider is a mistake in the
// level data: it is logged and let through, so the object does not become unusable.
bool Interactive::playerInRequiredPlace() const {
  if (!RequierePlace) return true;
  auto* box = RequierePlace->getComponent<platform::BoxCollider>();
  if (!box) {
    platform::engine().log().error(describe() + ": RequierePlace \"" + RequierePlace->path() +
                                   "\" has no box collider");
    return true;
  }
  if (!FP_Controller::instance) return false;
  return box->bounds().contains(FP_Controller::instance->transform().position());
}

void Interactive::afterPerformed() {
  // One line per performed use, so a bot's trace shows what the player set off.
  platform::engine().log().info("[Interactive] " + describe() + ": " + kindName(MethodUse) + (Used ? ", used" : ", unused"));
  // The steps from here on see `Used` as the action left it, so an object toggled back to unused
  // does not lose its collider below.
  WasUsedOneTime = true;
  // The linked object gets a hard use and skips its own player checks, but its `LockForUse` and
  // its running-use flag can still stop it. Its whole chain finishes before the steps below.
  if (SendUseAfterUse) SendUseAfterUse->PowerUse();
  if (Helper::instance) Helper::instance->CheckUsedHelp(&object());
  if (MakeNoise) makeNoise(false, true, true);
  if (Used && HideColliderAfterUse) setOwnCollider(false);
  if (DisattachParentAfterUse) transform().setParent(nullptr);
}

void Interactive::PowerUse() { Use(true); }

void Interactive::PowerUseIfNotUsed() {
  if (!Used) PowerUse();
}

void Interactive::PowerUseIfUsed() {
  if (Used) PowerUse();
}

void Interactive::PowerUseWithoutSound(float speed) {
  // Use would return silently for a locked object, and the lines below would still change the
  // speed and stop the sound of whatever it is playing.
  if (LockForUse > 0) return;
  PowerUse();
  // Has to follow the use, since playForward and playBackward set the speed to 1 or -1 themselves.
  // A speed that is not finite leaves theirs in place.
  if (Anim && std::isfinite(speed)) Anim->setSpeed(speed);
  if (AudioSrc) AudioSrc->stop();
}

// ---- The action kinds ----

bool Interactive::perform(bool hardUse) {
  switch (MethodUse) {
    case MethodUseEnum::PlayAnim:
      return toggleAnimation(true);
    case MethodUseEnum::Item:
      return performItem();
    case MethodUseEnum::ShowLetter:
      return performShowLetter();
    case MethodUseEnum::ShowMesh:
      return performShowMesh();
    case MethodUseEnum::PlayAnimAndActiveObj:
      return performAnimationAnd(&Interactive::showActiveObjIfUsed);
    // Leaves `Used` alone, so the message can be shown again and again.
    case MethodUseEnum::ShowMessage:
      showMessage(InfoMessage);
      return true;
    case MethodUseEnum::DropItem:
      return performDropItem();
    case MethodUseEnum::DisactiveObj:
      setActive(ActiveObj, false);
      Used = true;
      return true;
    case MethodUseEnum::ActiveObj:
      setActive(ActiveObj, true);
      setBoxCollider(ActiveObj, true);
      Used = true;
      return true;
    case MethodUseEnum::SwitchObj:
      return performSwitchObj();
    case MethodUseEnum::ShowMessageAndSwitchObj:
      // Switches off the object this component sits on; the rest of the case still runs, and the
      // message goes through the inventory rather than this object.
      object().setActive(false);
      setActive(ActiveObj, true);
      showMessage(InfoMessage);
      Used = true;
      return true;
    case MethodUseEnum::PlayAnimAndActivePhisics:
      return performAnimationAnd(&Interactive::freeActiveObjBody);
    case MethodUseEnum::PlayAnimAndActiveEmission:
      return performAnimationAnd(&Interactive::setActiveObjEmission);
    case MethodUseEnum::Destruction:
      return performDestruction();
    case MethodUseEnum::ActivePhysics:
      return performActivePhysics();
    case MethodUseEnum::PlayAnimAndDisactiveObj:
      return performAnimationAnd(&Interactive::hideActiveObjIfUsed);
    case MethodUseEnum::ActiveObjAndChangeMaterial:
      return performActiveObjAndChangeMaterial();
    case MethodUseEnum::Trap:
      if (hardUse) return springTrap();
      tapTrap();
      return false;  // an escape tap is no performed use
    case MethodUseEnum::PlayAnimAndDisactiveParticle:
      // Tested here because performAnimationAnd leaves this test out.
      if (requiredHiddenObjectShown()) return false;
      return performAnimationAnd(&Interactive::setActiveObjParticle);
    case MethodUseEnum::PlaySound:
      return performPlaySound();
    case MethodUseEnum::InvokeEvent:
      return performInvokeEvent();
  }
  // Reached when `MethodUse` holds a number that is none of the kinds; such a use counts as not
  // performed.
  return false;
}

// A single-use object goes from unused to used and then stays there: the method returns false and
// does not touch `becomesUsed`. Any other object flips, so used, unused, used over three uses.
bool Interactive::nextState(bool& becomesUsed) const {
  if (SingleUse && Used) return false;
  becomesUsed = SingleUse ? true : !Used;
  return true;
}

bool Interactive::animationPlaying() const { return Anim && Anim->isPlaying(); }

bool Interactive::requiredHiddenObjectShown() {
  if (!active(RequiereHideObj)) return false;
  showMessage(MessageOnWrongUse);
  return true;
}

// Plays the animation in the direction of the state the object goes to, with its sound.
bool Interactive::toggleAnimation(bool withHiddenObjectTest) {
  // A use during the clip is dropped, so the state cannot flip halfway through the movement. An
  // object without an animation still toggles and plays its sounds.
  if (animationPlaying()) return false;
  if (withHiddenObjectTest && requiredHiddenObjectShown()) return false;
  bool becomesUsed = false;
  if (!nextState(becomesUsed)) return false;
  if (becomesUsed) {
    playForward();
    playSound(Audio);
  } else {
    playBackward();
    playClosingSound();
  }
  Used = becomesUsed;
  return true;
}

// The linked effect runs after a toggle that took place and gets the new state, so the linked
// object keeps in step with the animation when a use is turned down.
bool Interactive::performAnimationAnd(void (Interactive::*effect)(bool becomesUsed)) {
  if (!toggleAnimation(false)) return false;
  (this->*effect)(Used);
  return true;
}

void Interactive::playForward() {
  if (!Anim || !DefaultClip) return;
  // After a reset the player may still hold `ResetAnimClip`, so the object's own clip is put back
  // before each play.
  Anim->setClip(DefaultClip);
  Anim->setSpeed(1);
  Anim->setTime(0);
  Anim->play();
}

void Interactive::playBackward() {
  if (!Anim || !DefaultClip) return;
  Anim->setClip(DefaultClip);
  Anim->setSpeed(-1);
  // Backward play starts from the end of the clip. The clip is set first so that this is the end
  // of the object's own clip and not of the reset clip.
  Anim->setTime(Anim->length());
  Anim->play();
}

// All sounds of the object share one source, so a new one takes the place of the last. An unset
// clip changes nothing, and the last sound plays on.
void Interactive::playSound(const ClipPtr& clip) {
  if (!clip || !AudioSrc) return;
  AudioSrc->clip = clip;
  AudioSrc->play();
}

void Interactive::playClosingSound() { playSound(CloseAudio ? CloseAudio : Audio); }

void Interactive::showMessage(const std::string& key) const {
  if (!key.empty() && Inventory::instance) Inventory::instance->ShowText(key);
}

bool Interactive::performItem() {
  // Also for hard uses: an item in a shut drawer stays there.
  if (CantUseBeforeUse && !CantUseBeforeUse->Used) return false;
  // An active `ActiveObj` keeps the item from being taken, for hard uses as well.
  if (active(ActiveObj)) {
    showMessage(MessageOnWrongUse);
    return false;
  }
  auto* item = object().getComponent<Item>();
  // `Used` is set only after the item was really taken; a failed attempt leaves the object as it
  // was.
  if (!item || !item->TakeItem()) return false;
  Used = true;
  return true;
}

bool Interactive::performShowLetter() {
  // Repeats the test from playerChecks for the sake of hard uses, which skip it; performShowMesh
  // does the same.
  if (!playerInRequiredPlace()) return false;
  if (PlayerManager::instance && Letter) PlayerManager::instance->ShowLetter(Letter.get());
  playSound(Audio);
  // A single-use letter stays used but still opens on further uses, because nextState is not
  // asked; `CanUnUse` being false is what stops a player's second reading.
  if (!SingleUse) Used = !Used;
  else Used = true;
  return true;
}

bool Interactive::performShowMesh() {
  if (!playerInRequiredPlace()) return false;
  bool becomesUsed = false;
  if (!nextState(becomesUsed)) return false;
  if (auto* renderer = object().getComponent<platform::Renderer>()) renderer->setEnabled(becomesUsed);
  if (becomesUsed) playSound(Audio);
  else playClosingSound();
  Used = becomesUsed;
  return true;
}

// The collider stays off while the placed object is there; tick switches it on again once that
// object is inactive.
bool Interactive::performDropItem() {
  setActive(ActiveObj, true);
  setOwnCollider(false);
  Used = true;
  return true;
}

// Does not look at `SingleUse`: each use flips the linked object and its collider together.
bool Interactive::performSwitchObj() {
  const bool on = !Used;
  setActive(ActiveObj, on);
  setBoxCollider(ActiveObj, on);
  Used = on;
  return true;
}

bool Interactive::performDestruction() {
  Used = true;
  const platform::Vec3 velocity{finiteOr(VelocityParts.x, 0), finiteOr(VelocityParts.y, 0),
                                finiteOr(VelocityParts.z, 0)};
  // A part without a rigid body gets one here. It has to stop being kinematic to be moved by
  // physics, and waking it makes a resting body react to the new velocity.
  for (const Ref<SceneObject>& part : DestroyParts) {
    if (!part) continue;
    auto& body = part->getOrAddComponent<platform::RigidBody>();
    body.kinematic = false;
    body.setVelocity(velocity);
    body.wakeUp();
  }
  return true;
}

// A single-use object frees the linked body once. Otherwise one use frees it and the next makes it
// kinematic again, which takes it out of the physics where it is.
bool Interactive::performActivePhysics() {
  bool becomesUsed = false;
  if (!nextState(becomesUsed)) return false;
  if (SingleUse) {
    playSound(Audio);
    freeActiveObjBody(true);
  } else if (becomesUsed) {
    freeActiveObjBody(true);
  } else {
    playClosingSound();
    if (auto* body = ActiveObj ? ActiveObj->getComponent<platform::RigidBody>() : nullptr) body->kinematic = true;
  }
  Used = becomesUsed;
  return true;
}

bool Interactive::performActiveObjAndChangeMaterial() {
  setActive(ActiveObj, true);
  setBoxCollider(ActiveObj, true);
  if (TargetForMaterial && ChangeToMaterial)
    if (auto* renderer = TargetForMaterial->getComponent<platform::Renderer>())
      renderer->setSharedMaterial(ChangeToMaterial);
  Used = true;
  return true;
}

bool Interactive::performPlaySound() {
  if (requiredHiddenObjectShown()) return false;
  bool becomesUsed = false;
  if (!nextState(becomesUsed)) return false;
  if (becomesUsed) {
    playSound(Audio);
  } else if (CloseAudio) {
    // Switching off without a closing sound stops the running one, as for a radio.
    // playClosingSound would not do here, since it falls back to `Audio` and would start it
    // afresh.
    playSound(CloseAudio);
  } else if (Audio && AudioSrc) {
    AudioSrc->stop();
  }
  Used = becomesUsed;
  return true;
}

bool Interactive::performInvokeEvent() {
  if (SingleUse && Used) return false;
  // Whatever the event calls still sees the old `Used`; the flag flips afterwards. A use of this
  // object from inside the event is dropped by the running-use flag.
  NewEvent.invoke();
  Used = !Used;
  return true;
}

void Interactive::showActiveObjIfUsed(bool used) { setActive(ActiveObj, used); }

void Interactive::hideActiveObjIfUsed(bool used) { setActive(ActiveObj, !used); }

// The state is ignored and the parameter is there to fit performAnimationAnd, so an animated
// object frees the body when toggled back as well.
void Interactive::freeActiveObjBody(bool) {
  auto* body = ActiveObj ? ActiveObj->getComponent<platform::RigidBody>() : nullptr;
  if (!body) return;
  body->kinematic = false;
  body->wakeUp();
}

void Interactive::setActiveObjEmission(bool used) {
  auto* renderer = ActiveObj ? ActiveObj->getComponent<platform::Renderer>() : nullptr;
  if (!renderer) return;
  // The material is shared, so other renderers that use the same one light up and go dark together
  // with this one.
  if (std::shared_ptr<platform::Material> material = renderer->sharedMaterial())
    material->setFloat(kEmissionProperty, used ? 1.0f : 0.0f);
}

// Works the other way round from the other effects: used means the particles stop and the linked
// collider goes off, unused brings both back.
void Interactive::setActiveObjParticle(bool used) {
  if (!ActiveObj) return;
  if (auto* particles = ActiveObj->getComponent<platform::ParticleEmitter>()) particles->setEmitting(!used);
  setBoxCollider(ActiveObj, !used);
}

// ---- Traps ----

float Interactive::trapLength() const {
  const float length = Anim && DefaultClip ? DefaultClip->length() : 0.0f;
  return length > 0 ? length : kTrapLengthWithoutClip;
}

// Without a clip the jaws count as open at once, so only the taps hold the player.
float Interactive::trapClipTime() const { return Anim && DefaultClip ? Anim->time() : 0.0f; }

// Clip time 0 is open and the full length is shut. `TimeToReleaseTrap` is the clip time the jaws
// may open back to, so it starts at the full length, and taps lower it.
bool Interactive::springTrap() {
  if (Used) return false;
  playForward();
  TimeToReleaseTrap = trapLength();
  playSound(Audio);
  makeNoise(false, false, true);
  if (SoundForSayPlayerTrap && FP_Controller::instance) FP_Controller::instance->Say(SoundForSayPlayerTrap);
  setActive(ActiveObj, true);
  Used = true;
  // Lets the player's taps through playerChecks and makes tick run updateTrap until the trap is
  // released.
  m_holdsPlayer = true;
  return true;
}

void Interactive::tapTrap() {
  if (Anim && DefaultClip) {
    // Read before the clip is set. A clip that has stopped or reached its end is started from the
    // shut end; one still moving keeps its position and merely changes direction.
    const bool restart = !Anim->isPlaying() || Anim->time() >= Anim->length();
    Anim->setClip(DefaultClip);
    // The speed goes first: play() starts a clip over from whichever end its direction leaves.
    Anim->setSpeed(finiteOr(SpeedAnimToReleaseTrap, -1));
    if (restart) {
      Anim->setTime(Anim->length());
      Anim->play();
    }
  }
  // With a clip of 2 seconds and 4 taps each tap takes off 0.5, so quick taps bring the target
  // from 2 to 1.5, 1, 0.5 and 0. A count of zero or less is taken as one tap.
  const int taps = CountToReleaseTrap > 0 ? CountToReleaseTrap : 1;
  TimeToReleaseTrap -= trapLength() / static_cast<float>(taps);
  if (SoundForTryReleaseTrap && AudioSrc && !AudioSrc->isPlaying()) playSound(SoundForTryReleaseTrap);
}

// After a tap the jaws open until the clip time reaches the target, then creep shut, and the
// target follows them. With a 2 second clip, 4 taps and a closing speed of 0.1, one tap opens to
// 1.5; after a second's pause the clip is at 1.6, and the next tap aims at 1.1 instead of 1.
void Interactive::updateTrap() {
  const float time = trapClipTime();
  // Taps take off length / count each: their sum may miss zero by a rounding error.
  if (TimeToReleaseTrap <= kTrapTolerance && time <= kTrapTolerance) {
    releaseTrap();
    return;
  }
  // Until the first tap the target has to stay at the full length. Past this line the clip
  // snapping shut would count as not opening, and its low time would overwrite the target. Without
  // a clip the taps alone decide.
  if (!Anim || !DefaultClip || TimeToReleaseTrap >= trapLength()) return;
  const bool opening = Anim->isPlaying() && Anim->speed() < 0;
  if (opening && time <= TimeToReleaseTrap) {
    Anim->setSpeed(finiteOr(SpeedOfCloseTrap, 0.1f));
  } else if (!opening) {
    TimeToReleaseTrap = time;  // creeping shut: the next tap starts from here
  }
}

void Interactive::releaseHeldPlayer() {
  m_holdsPlayer = false;
  if (FP_Controller::instance) FP_Controller::instance->trapped = false;
}

void Interactive::releaseTrap() {
  releaseHeldPlayer();
  playClosingSound();
  // A single-use trap stays used, and springTrap then turns down every further spring. Any other
  // trap becomes unused and can catch the player again.
  if (!SingleUse) Used = !Used;
  setActive(ActiveObj, false);
}

// ---- Per frame ----

void Interactive::tick(float dt) {
  // The timers may end a little below zero, which is why they are tested with > 0 throughout.
  if (LockForUse > 0) LockForUse -= dt;
  if (WaitingForLock > 0) WaitingForLock -= dt;
  if (IsPressed) Waiting += dt;
  if (IsReseting && !animationPlaying()) IsReseting = false;
  // The placed object has been taken away, so the place can be tapped again. The object's own flag
  // is read here, so a switched-off parent does not count.
  if (MethodUse == MethodUseEnum::DropItem && ActiveObj && !ActiveObj->activeSelf()) setOwnCollider(true);
  if (MethodUse == MethodUseEnum::Trap && m_holdsPlayer) updateTrap();
  updateInterruption();
}

// Breaks off a running animation when the object it depends on changes state, for example a drawer
// still sliding out while its cabinet door is being shut. A reset clip sets `WaitingForLock` too,
// so it is not cut off in its first two seconds.
void Interactive::updateInterruption() {
  if (MethodUse != MethodUseEnum::PlayAnim || WaitingForLock > 0 || !Interraptable) return;
  if (!animationPlaying() || !Used) return;
  if ((CantUseBeforeUse && !CantUseBeforeUse->Used) || (CantUseBeforeUnUse && CantUseBeforeUnUse->Used)) ResetAnim();
}

void Interactive::setOwnCollider(bool enabled) const {
  if (auto* box = object().getComponent<platform::BoxCollider>()) box->setEnabled(enabled);
}

// ---- Touch ----

void Interactive::onObjectPointerDown() {
  Waiting = 0;
  IsPressed = true;
}

void Interactive::onObjectPointerUp() {
  // A release without a press on this object is no tap; the press time would be left over from an
  // earlier one.
  if (!IsPressed) return;
  IsPressed = false;
  if (isActiveAndEnabled() && tapCounts()) Use(false);
}

// A tap has to be short, near and no part of looking around. Held for 0.25 seconds from 1.8 units
// away it counts; held for 0.4 seconds, or from 2.5 units, it does not. The distance runs to the
// object's origin, not to the point touched.
bool Interactive::tapCounts() const {
  FP_Controller* player = FP_Controller::instance;
  if (!player || !player->playerInput || !player->playerInput->touchInUse()) return false;
  if (FP_Lookpad::instance && FP_Lookpad::instance->IsDragged()) return false;
  // Written as a negated comparison so that a NaN press time fails as well.
  if (!(Waiting <= kLongestTap) || PlayerHead::playerDisabled()) return false;
  const platform::Transform* head = playerHead();
  if (!head) return false;
  const float distance = (head->position() - transform().position()).length();
  return distance <= kTapReach;  // false for a NaN position too
}

// ---- Read by others ----

bool Interactive::IsUsed() const {
  if (!Used) return false;
  if (MethodUse != MethodUseEnum::PlayAnim) return true;
  return !animationPlaying();
}

bool Interactive::IsFree() const { return RequiereItem == -1 || IsUsed(); }

// An item gives the player away by being gone, other kinds by being used. With
// `ChangeCheckInOtherRoom` and the maniac in the other room the answer is turned round: an unused
// object is the telling one.
bool Interactive::Check() {
  bool givesAway = false;
  if (MethodUse == MethodUseEnum::Item) givesAway = !object().activeSelf();
  else givesAway = maniacInOtherRoom() && ChangeCheckInOtherRoom ? !Used : Used;
  // The single report of a `OneTimeCheck` object is spent on a positive answer; inspections that
  // find nothing do not use it up.
  if (!givesAway || !OneTimeCheck) return givesAway;
  if (WasChecked) return false;
  WasChecked = true;
  return true;
}

Interactive::ClipPtr Interactive::GetManiacReplic() const {
  return maniacInOtherRoom() && ChangeCheckInOtherRoom ? ManiacReplicInOtherRoom : ManiacReplic;
}

// ---- Reset and the small operations ----

void Interactive::ResetAnim() {
  // Has to come first: run after the reset clip is set, initialize would note that clip as the
  // object's own.
  initialize();
  if (LockForUse > 0) return;
  if (Anim) {
    if (ResetAnimClip) {
      IsReseting = true;
      WaitingForLock = kResetLock;
      Anim->setClip(ResetAnimClip);
      Anim->setSpeed(1);
      Anim->setTime(0);
      Anim->play();
    } else {
      Anim->stop();
    }
  } else if (MethodUse == MethodUseEnum::SwitchObj && Used) {
    // Without an animation, a switch is reset by using it back, which also turns its linked object
    // off and runs the chained use. Inside a running use of this object the call does nothing.
    Use(true);
  }
  if (AudioSrc) AudioSrc->stop();
  if (MethodUse == MethodUseEnum::PlayAnimAndActiveObj) setActive(ActiveObj, false);
  if (MethodUse == MethodUseEnum::PlayAnimAndActiveEmission) setActiveObjEmission(false);
  // After FixUsed the object stays used through a reset, though its clip, sound and linked objects
  // are still reset.
  if (!IsUsedFixed) Used = false;
  // The trap is no longer sprung, so its hold ends too; otherwise the player would stay caught by
  // an unused trap. With a fixed `Used` the hold goes on.
  if (m_holdsPlayer && !Used) releaseHeldPlayer();
}

// Replaces the time left rather than adding to it, so 0 unlocks at once. An infinite time would
// never run out, and it too becomes 0.
void Interactive::SetLock(float NewWaitingForLock) { LockForUse = finiteOr(NewWaitingForLock, 0); }

void Interactive::Hide() { object().setActive(false); }

// Speaks only if this object is used and, where a trigger is linked, that trigger is used as well.
void Interactive::TriggerSay() {
  if (!PlayerReplic || !Used || !FP_Controller::instance) return;
  if (TriggerForPlayerReplic && !TriggerForPlayerReplic->Used) return;
  FP_Controller::instance->SayWithDelay(PlayerReplic, 0);
}

void Interactive::MakeNoiseFunc() {
  // While the maniac's `PlayTimeline` is set, the noise starts a hard chase directly instead of
  // going through the noise system.
  if (ManiacLogic::instance && ManiacLogic::instance->PlayTimeline) ManiacLogic::instance->HardChase();
  else makeNoise(false, true, true);
}

void Interactive::GamePaused() {
  if (AudioSrc) AudioSrc->pause();
}

void Interactive::GameUnpaused() {
  if (AudioSrc) AudioSrc->unpause();
}
