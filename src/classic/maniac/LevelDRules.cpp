#include "classic/maniac/LevelDRules.h"

#include <algorithm>

#include "classic/interactions/Interactive.h"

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
  if (!m.chosenPlaying()) return;
  const bool doorOpen = std::any_of(m.PlayerDoor.begin(), m.PlayerDoor.end(),
                                    [](const platform::Ref<Interactive>& d) { return d && d->IsUsed(); });
  if (doorOpen) m.breakOffToChase(true);
}

void LevelDRules::searchEnded() {
  m.deliveryCleanUp();
  m.commonSearchEnding();
}

void LevelDRules::chaseSequence(ClipPtr) {
  m.startPursuit();
  m.Say(m.ChaseClip);
}
