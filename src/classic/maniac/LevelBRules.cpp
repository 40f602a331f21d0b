#include "classic/maniac/LevelBRules.h"

#include <algorithm>

#include "classic/interactions/Interactive.h"
#include "classic/maniac/MaxLogic.h"
#include "classic/maniac/Noise.h"
#include "platform/core/Engine.h"
#include "platform/data/ObjectCloner.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "player/FP_Controller.h"

using namespace platform;

namespace {

// Seconds the tray's objects stay locked after the gassing that performs the delivery.
constexpr float kLockAfterGasSeconds = 10;
constexpr float kGottaOutDelay = 4;

bool used(const Ref<Interactive>& i) { return i && i->IsUsed(); }

bool contains(const ManiacLogic::InteractiveList& list, const Interactive* item) {
  return item && std::any_of(list.begin(), list.end(), [&](const Ref<Interactive>& r) { return r.get() == item; });
}

// The replacement of `choice` in a list of {TmlnForEqual, TargetTmln} records, or `choice` itself.
TimelinePlayer* replaced(const std::vector<ForCompressor>& list, TimelinePlayer* choice) {
  for (const ForCompressor& r : list)
    if (choice && r.TmlnForEqual.get() == choice) return r.TargetTmln.get();
  return choice;
}

void playerSays(const ManiacLogic::ClipPtr& line) {
  if (FP_Controller::instance) FP_Controller::instance->Say(line);
}

}  // namespace

// ---- What a search plays ----

void LevelBRules::startEnter(const InteractiveList& skipCheck) {
  if (m.Rage) return m.ChaseForPlayer();
  m.silenceMusic();
  m.playSearch(chooseSearch(skipCheck));
}

TimelinePlayer* LevelBRules::chooseSearch(const InteractiveList& skipCheck) {
  m.findFailureCause(skipCheck);
  // Coming back from the compressor room, a hall door he left open and finds shut gives her away.
  if (m.Door && contains(skipCheck, m.Door.get()) && !m.InOtherRoom && !m.Door->IsUsed()) m.takeFailureCause(*m.Door);
  return m.searchFailed() ? failureChoice() : successChoice();
}

TimelinePlayer* LevelBRules::failureChoice() {
  if (maxNoiseDue()) return goToMaxNoise();
  if (used(m.Compressor) && !used(m.CompressorDoor) && !used(m.ToggleLight)) return compressorTimeline();
  TimelinePlayer* choice = m.failedTimeline();
  if (!m.InOtherRoom) return choice;
  choice = replaced(m.TimelineFailedesFromMax, choice);
  if (choice && choice == m.TimelineFailedBeforeCompressor.get()) return m.TimelineMaxFailedBeforeCompressor.get();
  return choice;
}

TimelinePlayer* LevelBRules::successChoice() {
  if (maxNoiseDue()) return goToMaxNoise();
  if (m.deliveryDue()) {
    takeDelivery();
    return m.TimelineDeliverySuccess.get();
  }
  if (used(m.Compressor)) return compressorTimeline();
  return m.successTimeline(m.InOtherRoom);
}

bool LevelBRules::maxNoiseDue() const { return used(m.CheckForMaxNoise) && !m.MaxNoised && m.MaxHasLever; }

TimelinePlayer* LevelBRules::goToMaxNoise() {
  m.MaxNoised = true;
  m.InOtherRoom = true;
  return m.TimelineMaxNoise.get();
}

TimelinePlayer* LevelBRules::compressorTimeline() const {
  return (m.InOtherRoom ? m.TimelineCompressorFromMax : m.TimelineCompressor).get();
}

void LevelBRules::takeDelivery() {
  m.Delivered = true;
  m.InOtherRoom = true;
  m.MaxHasLever = m.LeverForMax && m.LeverForMax->activeInHierarchy();
}

TimelinePlayer* LevelBRules::approachTimeline() const { return m.InOtherRoom ? m.TimelineMaxReturnNoise.get() : nullptr; }

// ---- During and after the search ----

void LevelBRules::watchSearch() {
  if (m.playerExposed() && m.CanChase) m.breakOffToChase(false);
}

void LevelBRules::searchEnded() {
  TimelinePlayer* ended = m.ChoosedTimeline.get();
  const bool alive = !m.playerDead();
  if (ended && ended == m.TimelineMaxNoise.get()) {
    if (!m.MaxHasLever) {
      if (MaxLogic::instance) MaxLogic::instance->KillMax();
      if (alive) {
        // Max's death brings him out again: a new alert without a sound of its own.
        m.PlayTimeline = false;
        if (Noise::instance) {
          Noise::instance->CanNoise = true;
          Noise::instance->MakeNoise(false, false, false);
        }
        return;
      }
    } else if (alive) {
      return m.playSearch(m.TimelineMaxReturnNoiseAngry.get());
    }
  } else if (ended && ended == m.TimelineMaxReturnNoiseAngry.get() && alive) {
    return m.breakOffToChase(false);
  }
  if (m.Delivered && m.DisableAfterDelivered) m.DisableAfterDelivered->setActive(false);
  m.deliveryCleanUp();
  if (leadsBackFromMax(ended)) m.InOtherRoom = false;
  m.commonSearchEnding();
}

// The searches that end in his shed: those from Max's room, and a success search from the shed's
// list that stood in for an empty list of Max's room.
bool LevelBRules::leadsBackFromMax(const TimelinePlayer* ended) const {
  if (!ended) return false;
  auto isTmln = [&](const Successes& s) { return s.Tmln.get() == ended; };
  auto isTarget = [&](const ForCompressor& r) { return r.TargetTmln.get() == ended; };
  return std::any_of(m.TimelineSuccessesFromMax.begin(), m.TimelineSuccessesFromMax.end(), isTmln) ||
         std::any_of(m.TimelineFailedesFromMax.begin(), m.TimelineFailedesFromMax.end(), isTarget) ||
         std::any_of(m.TimelineSuccesses.begin(), m.TimelineSuccesses.end(), isTmln) || ended == m.TimelineSuccess.get();
}

void LevelBRules::returnAfterSearch() {
  if (m.InOtherRoom) {
    if (m.PlaceInMaxRoom) m.placeAt(m.PlaceInMaxRoom->transform().position());
    return;
  }
  m.RefreshManiac();
  m.showSwitchedOffObjects();
}

void LevelBRules::closeDoorAfterSearch() {
  if (!m.InOtherRoom) m.closeDoorAfterSearchIfShocked();
}

// ---- The chase ----

void LevelBRules::chaseSequence(ClipPtr line) {
  m.startPursuit();
  sayChaseLine(line);
  dropFromBelt();
}

// The yard key on his belt falls off at his first run: a falling copy is the pickup.
void LevelBRules::dropFromBelt() {
  SceneObject* belt = m.DropIfEnable.get();
  if (!belt || !belt->activeInHierarchy()) return;
  SceneObject* copy = ObjectCloner::clone(*belt);
  if (!copy) return;
  copy->transform().setPosition(belt->transform().position());
  copy->transform().setRotation(Quat::identity());
  RigidBody* body = copy->getComponent<RigidBody>();
  if (!body) body = copy->getComponentInChildren<RigidBody>();
  if (body) body->kinematic = false;
  belt->setActive(false);
}

// ---- Max and the gas ----

// A gassing after the tray was pushed performs the delivery: he takes the tray to Max.
void LevelBRules::afterGas() {
  if (!m.deliveryDue()) return;
  takeDelivery();
  for (const Ref<Interactive>& i : m.LockAfterGasBeforeMax)
    if (i) i->LockForUse = kLockAfterGasSeconds;
  if (m.Door) m.Door->RequiereItem = -1;
}

// ---- The compressor episode ----

void LevelBRules::checkCompressorDoor() {
  const bool unbolted = used(m.CompressorDoorLock);
  if (unbolted && used(m.CompressorDoor)) return continueCompressorSearch();
  m.stopChosenInPlace();
  m.PlayTimeline = false;
  if (unbolted) return m.startChaseSequence(false);
  // Bolted in: he knocks until the door gives, or until she makes a noise he can follow.
  if (m.CompressorDoor)
    if (auto* box = m.CompressorDoor->object().getComponent<BoxCollider>()) box->setEnabled(false);
  m.angryAtShutDoor();
  if (m.ClosedDoor) m.ClosedDoor->setActive(true);
  m.startBreakingDoor(ManiacLogic::TimeToDestroyDoorLevelB, m.CompressorDoor.get());
  if (FP_Controller::instance) FP_Controller::instance->SayWithDelay(m.EmilyGottaOut, kGottaOutDelay);
}

// The door stood open: he goes on with a search of the rest, the compressor room left out.
void LevelBRules::continueCompressorSearch() {
  m.stopChosenInPlace();
  if (m.Rage) return m.breakOffToChase(false);
  m.silenceMusic();
  TimelinePlayer* choice = chooseSearch({m.ToggleLight, m.CompressorDoor, m.Door});
  if (choice && choice == m.TimelineCompressorFromMax.get()) m.InOtherRoom = false;
  m.playSearch(replaced(m.searchFailed() ? m.TimelineCompressorFailedes : m.TimelineCompressorSuccesses, choice));
}

void LevelBRules::destroyCompressorDoor() { m.breakDoorNow(m.CompressorDoor.get()); }

void LevelBRules::checkYouNeedToLock() {
  const bool alert = Noise::instance && Noise::instance->makedNoise;
  if (!used(m.YouNeedToLockPassword) || !alert || m.YouNeedToLockSaid || !used(m.Compressor)) return;
  m.YouNeedToLockSaid = true;
  playerSays(m.EmilyYouNeedToLock);
}

void LevelBRules::checkComeOn() {
  if (!m.PlayTimeline || !used(m.Compressor)) return;
  if (used(m.YouNeedToLockPassword)) return playerSays(m.EmilyComeOn);
  if (m.CloseAdvice) return;
  m.CloseAdvice = true;
  playerSays(m.EmilyCloseAdvice);
}
