/*
 * Turns tagged bodies crossing a volume into one configured effect. The collision callbacks count
 * bodies and call Trigger and UnTrigger, which can also be called as operations; these apply the
 * single-use rule, keep Used up to date and pass on to enter() and leave(), where MethodTrigger
 * picks the action. Damage volumes go on working between those calls, as tick() repeats the hits.
 * The effects reach the player, the maniac and the noise system through their shared instances,
 * and are skipped where an instance is absent.
 */
#include "classic/interactions/TriggerSpace.h"

#include <cmath>

#include "classic/interactions/Interactive.h"
#include "classic/maniac/ManiacLogic.h"
#include "classic/maniac/Noise.h"
#include "localization/Subtitles.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "player/FP_Controller.h"
#include "player/PlayerHead.h"
#include "player/PlayerManager.h"

using platform::AudioClip;

static const platform::EnumRegistration<MethodTriggerEnum> methodTriggerNames("MethodTriggerEnum", {
    {"PlaySound", MethodTriggerEnum::PlaySound},
    {"PlayerSay", MethodTriggerEnum::PlayerSay},
    {"MakeNoise", MethodTriggerEnum::MakeNoise},
    {"SafePlace", MethodTriggerEnum::SafePlace},
    {"CantStand", MethodTriggerEnum::CantStand},
    {"Electricity", MethodTriggerEnum::Electricity},
    {"Trigger", MethodTriggerEnum::Trigger},
    {"EndGame", MethodTriggerEnum::EndGame},
    {"ActiveObj", MethodTriggerEnum::ActiveObj},
    {"InvokeEvent", MethodTriggerEnum::InvokeEvent},
    {"ManiacSay", MethodTriggerEnum::ManiacSay},
    {"Damage", MethodTriggerEnum::Damage},
    {"Trap", MethodTriggerEnum::Trap},
    {"StartTimeline", MethodTriggerEnum::StartTimeline},
    {"CantChase", MethodTriggerEnum::CantChase},
    {"PowerUseIfNotUsedInChasing", MethodTriggerEnum::PowerUseIfNotUsedInChasing},
    {"Gas", MethodTriggerEnum::Gas},
    {"StopChaseAndTimeline", MethodTriggerEnum::StopChaseAndTimeline},
    {"CatchWithoutRaycast", MethodTriggerEnum::CatchWithoutRaycast},
    {"DisactiveObj", MethodTriggerEnum::DisactiveObj},
});

static const platform::Registration<TriggerSpace> triggerSpaceType("TriggerSpace", [](auto& t) {
  t.field("MethodTrigger", &TriggerSpace::MethodTrigger);
  t.field("ForTag", &TriggerSpace::ForTag);
  t.field("SingleUse", &TriggerSpace::SingleUse);
  t.field("Clip", &TriggerSpace::Clip);
  t.field("ActiveObj", &TriggerSpace::ActiveObj);
  t.field("NewEvent", &TriggerSpace::NewEvent);
  t.field("DelayBetweenDamage", &TriggerSpace::DelayBetweenDamage);
  t.field("TrapTarget", &TriggerSpace::TrapTarget);
  t.field("TimelineForPlay", &TriggerSpace::TimelineForPlay);
  t.field("ForPowerUse", &TriggerSpace::ForPowerUse);
  t.field("OnTriggerOnly", &TriggerSpace::OnTriggerOnly);
  t.field("Used", &TriggerSpace::Used);
  t.operation("Trigger", &TriggerSpace::Trigger);
  t.operation("UnTrigger", &TriggerSpace::UnTrigger);
});

namespace {

ManiacLogic* maniac() { return ManiacLogic::instance; }
PlayerManager* player() { return PlayerManager::instance; }

void setActive(const platform::Ref<platform::SceneObject>& o, bool on) {
  if (o) o->setActive(on);
}

// Whether the player is still in another no-chase volume: volumes that touch (a duct and the
// corridor below its ladder) hand her on to each other, and he may chase again only once she
// has left them all.
bool inAnotherNoChaseVolume(const TriggerSpace& leaving) {
  // If she enters B before leaving A, B's Used is already true when A's leave() asks, so the chase
  // stays off until B is left as well.
  for (const TriggerSpace* volume : platform::engine().scene().findComponents<TriggerSpace>())
    if (volume != &leaving && volume->MethodTrigger == MethodTriggerEnum::CantChase && volume->Used) return true;
  return false;
}

}  // namespace

void TriggerSpace::onLevelStart() {
  // Only spoken lines need preparing: the mouth to speak from and the recordings by the current
  // player's voice. Clip's own name is the key in both language folders, and the order here,
  // Russian 0 and English 1, must match the index playerSay() computes.
  if (MethodTrigger != MethodTriggerEnum::PlayerSay) return;
  if (FP_Controller::instance) Audio = FP_Controller::instance->Mouth;
  if (!Clip) return;
  const std::string folder = "Voice acting/" + PlayerManager::playerName();
  auto& resources = platform::engine().resources();
  Clips[0] = resources.loadIfPresent<AudioClip>(folder + "/Rus/" + Clip->name());
  Clips[1] = resources.loadIfPresent<AudioClip>(folder + "/Eng/" + Clip->name());
}

void TriggerSpace::onTriggerEnter(platform::Collider& other) {
  if (other.tag() != ForTag) return;
  // Counted even when Trigger() then refuses to act, because tick() relies on the count for a
  // single-use volume that has already fired.
  ++m_inside;
  Trigger();
}

void TriggerSpace::onTriggerExit(platform::Collider& other) {
  if (other.tag() != ForTag) return;
  // The guard keeps an exit without a counted entry from making the count negative, which would
  // hide the next body from tick().
  if (m_inside > 0) --m_inside;
  UnTrigger();
}

void TriggerSpace::Trigger() {
  if (SingleUse && Used) return;
  // Set before enter(), so whatever the effect sets off already sees the volume as used, and a
  // nested Trigger() on a single-use volume stops at the check above.
  Used = true;
  traceLine("entered");
  enter();
}

void TriggerSpace::UnTrigger() {
  // A single-use volume that has fired skips leave() as well, so what enter() switched on is not
  // undone from here and Used stays true.
  if (SingleUse && Used) return;
  traceLine("left");
  leave();
  // Cleared only after leave(), whose CantChase case still reads it to know that an entry came
  // first.
  Used = false;
}

// One line per entry and leaving that acts, so a bot's trace shows what the player set off.
void TriggerSpace::traceLine(const char* what) const {
  const platform::EnumInfo* names = platform::TypeRegistry::instance().findEnum(typeid(MethodTriggerEnum));
  // The name comes from the enum registration at the top of the file; a value missing there is
  // logged as a question mark.
  const std::string* kind = names ? names->nameOf(static_cast<int>(MethodTrigger)) : nullptr;
  platform::engine().log().info("[TriggerSpace] " + describe() + ": " + (kind ? *kind : std::string("?")) + ", " + what);
}

void TriggerSpace::enter() {
  switch (MethodTrigger) {
    case MethodTriggerEnum::PlaySound:
    // These kinds have no effect of their own here; the entry just leaves Used set for others to
    // read.
    case MethodTriggerEnum::Trigger:
      break;
    case MethodTriggerEnum::PlayerSay:
      playerSay();
      break;
    case MethodTriggerEnum::MakeNoise:
      if (Noise::instance) Noise::instance->MakeNoise(false, true, true);
      break;
    case MethodTriggerEnum::SafePlace:
      if (Noise::instance) Noise::instance->InSafePlace();
      break;
    case MethodTriggerEnum::CantStand:
      if (FP_Controller::instance) FP_Controller::instance->SetCantStand(true);
      break;
    case MethodTriggerEnum::Electricity:
      if (player()) player()->ElectricityPermaDeath();
      break;
    case MethodTriggerEnum::EndGame:
      if (player()) player()->EndGame();
      break;
    case MethodTriggerEnum::ActiveObj:
      setActive(ActiveObj, true);
      break;
    case MethodTriggerEnum::InvokeEvent:
      NewEvent.invoke();
      break;
    case MethodTriggerEnum::ManiacSay:
      if (maniac()) maniac()->Say(Clip);
      break;
    case MethodTriggerEnum::Damage:
      // With no time pending the hit lands at once. Otherwise the entry restarts the full wait:
      // with a delay of 2 and 0.5 left, another body coming in puts Waiting back to 2.
      if (Waiting <= 0) hit();
      else Waiting = damageDelay();
      break;
    case MethodTriggerEnum::Trap:
      // A target that is already used neither holds the player nor is used again. The trapped flag
      // goes up before Use(), so code run by that call finds her already held.
      if (TrapTarget && !TrapTarget->Used) {
        if (FP_Controller::instance) FP_Controller::instance->trapped = true;
        TrapTarget->Use(true);
      }
      break;
    case MethodTriggerEnum::StartTimeline:
      if (TimelineForPlay) TimelineForPlay->play();
      break;
    case MethodTriggerEnum::CantChase:
      if (maniac()) maniac()->CanChase = false;
      break;
    case MethodTriggerEnum::PowerUseIfNotUsedInChasing:
      // Acts only if a chase is on at the moment of entry; a chase that starts while she is
      // already inside does not set it off.
      if (maniac() && maniac()->IsChasing && ForPowerUse && !ForPowerUse->Used) ForPowerUse->PowerUse();
      break;
    case MethodTriggerEnum::Gas:
      if (player()) player()->GasPermaDeath();
      break;
    case MethodTriggerEnum::StopChaseAndTimeline:
      if (maniac()) {
        maniac()->WaitHere();
        maniac()->StopChase();
      }
      break;
    case MethodTriggerEnum::CatchWithoutRaycast:
      // maniacWithinReach() is false without a maniac, so the pointer needs no second check here.
      if (maniacWithinReach()) maniac()->Kill();
      break;
    case MethodTriggerEnum::DisactiveObj:
      setActive(ActiveObj, false);
      break;
  }
}

// Undoes or repeats the entry's effect for the kinds listed; the rest, ActiveObj among them, leave
// things as enter() put them.
void TriggerSpace::leave() {
  switch (MethodTrigger) {
    case MethodTriggerEnum::SafePlace:
      if (Noise::instance) Noise::instance->NotInSafePlace();
      break;
    case MethodTriggerEnum::CantStand:
      if (FP_Controller::instance) FP_Controller::instance->SetCantStand(false);
      break;
    case MethodTriggerEnum::InvokeEvent:
      // By default the same event fires on entry and again on leaving, so a listener that toggles
      // something sees both; OnTriggerOnly keeps just the first.
      if (!OnTriggerOnly) NewEvent.invoke();
      break;
    case MethodTriggerEnum::ManiacSay:
      if (maniac()) maniac()->Say(Clip);
      break;
    case MethodTriggerEnum::Damage:
      // Drops the remaining wait, so the next entry hits at once.
      Waiting = 0;
      break;
    case MethodTriggerEnum::CantChase:
      // UnTrigger() can be called without an entry before it; the Used test keeps such a call from
      // giving the chase back.
      if (maniac() && Used && !inAnotherNoChaseVolume(*this)) maniac()->CanChase = true;
      break;
    case MethodTriggerEnum::DisactiveObj:
      setActive(ActiveObj, true);
      break;
    default:
      break;
  }
}

void TriggerSpace::playerSay() {
  // Any stored value other than 1 becomes 0, which keeps the index inside the two-element array.
  const int language = platform::engine().preferences().getInt("LanguageNum", 0) == 1 ? 1 : 0;
  // A recording missing for this voice or language falls back to the clip set in the level.
  std::shared_ptr<AudioClip> line = Clips[language] ? Clips[language] : Clip;
  if (!Audio || !line) return;
  Audio->clip = line;
  Audio->play();
  if (Subtitles::instance) Subtitles::instance->NewSubtitle(line);
}

// A single-use volume stays used for good, so the hits follow the bodies inside, not `Used`.
void TriggerSpace::tick(float dt) {
  if (MethodTrigger != MethodTriggerEnum::Damage || !Used || m_inside <= 0) return;
  // Time past zero is not carried over, since hit() sets a fresh wait: with a delay of 1 and ticks
  // of 0.3 seconds, a hit comes on every fourth tick, 1.2 seconds apart.
  Waiting -= dt;
  if (Waiting <= 0) hit();
}

void TriggerSpace::hit() {
  if (player()) player()->Damage();
  Waiting = damageDelay();
}

float TriggerSpace::damageDelay() const {
  // A delay that is zero, negative, infinite or not a number becomes 0, which means a hit on each
  // tick while a body is inside.
  return std::isfinite(DelayBetweenDamage) && DelayBetweenDamage > 0 ? DelayBetweenDamage : 0.0f;
}

bool TriggerSpace::maniacWithinReach() const {
  if (!maniac()) return false;
  // Measures from the player's head, or from the main camera when there is no head; with neither,
  // nobody is in reach. The distance is a straight line, so height counts too, and exactly 2 units
  // is still within reach.
  const platform::Transform* head = PlayerHead::instance ? &PlayerHead::instance->transform() : nullptr;
  if (!head)
    if (platform::Camera* camera = platform::Camera::main()) head = &camera->transform();
  if (!head) return false;
  return (maniac()->transform().position() - head->position()).length() <= kCatchReach;
}
