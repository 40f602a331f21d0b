/*
 * Maps a level's exact name to its rules object and supplies the default search and chase, both
 * written as calls on the ManiacLogic passed in, which keeps the state.
 */
#include "classic/maniac/ManiacRules.h"

#include "classic/maniac/LevelARules.h"
#include "classic/maniac/LevelBRules.h"
#include "classic/maniac/LevelCRules.h"
#include "classic/maniac/LevelDRules.h"

std::unique_ptr<ManiacRules> ManiacRules::forLevel(const std::string& level, ManiacLogic& maniac) {
  if (level == kLevelA) return std::make_unique<LevelARules>(maniac);
  if (level == kLevelB) return std::make_unique<LevelBRules>(maniac);
  if (level == kLevelC) return std::make_unique<LevelCRules>(maniac);
  if (level == kLevelD) return std::make_unique<LevelDRules>(maniac);
  return std::make_unique<ManiacRules>(maniac);
}

void ManiacRules::startEnter(const InteractiveList& skipCheck) {
  if (m.Rage) return m.ChaseForPlayer();
  m.silenceMusic();
  m.findFailureCause(skipCheck);
  // The scan has to come first: searchFailed() and failedTimeline() read the cause fields it
  // leaves, so an earlier choice would use the previous search's result.
  m.playSearch(m.searchFailed() ? m.failedTimeline() : m.successTimeline(false));
  m.openDoor();
}

void ManiacRules::chaseForPlayer() {
  m.silenceMusicUnlessChasing();
  m.openDoor();
  m.startChaseSequence(true);
}

void ManiacRules::chaseSequence(ClipPtr line) {
  m.startPursuit();
  sayChaseLine(line);
}

void ManiacRules::sayChaseLine(const ClipPtr& line) { m.Say(line ? line : m.ChaseClip); }
