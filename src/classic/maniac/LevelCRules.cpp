/*
 * Chooses between search, chase and hiding-place search: Rage turns an entry into a chase, and a
 * used hiding place turns a chase into TimelineSearching.
 */
#include "classic/maniac/LevelCRules.h"

#include "classic/interactions/TriggerSpace.h"

void LevelCRules::startEnter(const InteractiveList&) {
  if (m.Rage) return m.ChaseForPlayer();
  m.silenceMusic();
  m.findFailureCause({});
  m.playSearch(m.searchFailed() ? m.failedTimeline() : m.successTimeline(false));
}

void LevelCRules::watchSearch() {
  // The break-off clears PlayTimeline, so tick does not also run the search's normal ending in the
  // same frame.
  if (m.playerExposed() && m.CanChase && !underTheStairs()) m.breakOffToChase(false);
}

void LevelCRules::chaseForPlayer() {
  m.silenceMusicUnlessChasing();
  if (underTheStairs()) return m.playSearch(m.TimelineSearching.get());
  // A dog that gives the player away while he searches the stairs: he runs at once.
  if (m.IsManiacSearch()) return m.breakOffToChase(false, m.GotByDogWhileRun);
  m.startChaseSequence(true);
}

void LevelCRules::returnAfterSearch() {
  m.RefreshManiac();
  m.showSwitchedOffObjects();
}

bool LevelCRules::underTheStairs() const { return m.HidePlaceForEugene && m.HidePlaceForEugene->Used; }
