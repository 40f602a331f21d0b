#include "classic/maniac/LevelDRules.h"

void LevelDRules::startEnter(const InteractiveList&) {
  if (m.Rage) return m.ChaseForPlayer();
  m.silenceMusic();
  m.findFailureCause({});
  // The drugged drink is drunk whatever he finds: both outcomes take the delivery once.
  m.playSearch(m.searchFailed() ? m.deliveryOr(m.TimelineDeliveryFailed, m.failedTimeline())
                                : m.deliveryOr(m.TimelineDeliverySuccess, m.successTimeline(false)));
  m.openDoor();
}

void LevelDRules::watchSearch() {
  if (m.chosenPlaying() && m.playerDoorOpen()) m.breakOffToChase(true);
}

void LevelDRules::searchEnded() {
  m.deliveryCleanUp();
  m.commonSearchEnding();
}

void LevelDRules::chaseSequence(ClipPtr) {
  m.startPursuit();
  m.Say(m.ChaseClip);
}
