#include "classic/maniac/LevelARules.h"

#include "classic/maniac/Noise.h"
#include "platform/physics/BoxCollider.h"

namespace {

bool barricadeUp(const ManiacLogic& m) { return m.ClosedDoor && m.ClosedDoor->activeInHierarchy(); }

}  // namespace

void LevelARules::startEnter(const InteractiveList&) {
  if (barricadeUp(m) || m.Rage) return m.ChaseForPlayer();
  m.silenceMusic();
  m.forbidObjects();
  m.findFailureCause({});
  m.playSearch(m.searchFailed() ? m.deliveryOr(m.TimelineDeliveryFailed, m.failedTimeline())
                                : m.deliveryOr(m.TimelineDeliverySuccess, m.TimelineSuccess.get()));
  m.openDoor();
}

void LevelARules::searchEnded() {
  m.deliveryCleanUp();
  m.commonSearchEnding();
}

void LevelARules::chaseForPlayer() {
  m.silenceMusicUnlessChasing();
  if (!barricadeUp(m)) {
    m.openDoor();
    return m.startChaseSequence(true);
  }
  if (auto* box = m.ClosedDoor->getComponent<platform::BoxCollider>()) box->setEnabled(false);
  m.angryAtShutDoor();
  m.startBreakingDoor(m.TimeToDestroyDoor, m.Door.get());
}

// A player hidden when the chase falls due is not run down: he is killed where he hides (a
// level without that timeline has him run down after all).
void LevelARules::chaseSequence(ClipPtr) {
  if (m.TimelineEasyKill && Noise::instance && Noise::instance->CheckSafe()) {
    m.forbidObjects();
    return m.playOutsideSearch(m.TimelineEasyKill.get());
  }
  m.startPursuit();
  m.Say(m.ChaseClip);
}
