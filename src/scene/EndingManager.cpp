/*
 * Fires one of two hooks according to a flag. AdeleRunAway() or level data must set the flag
 * before ShowEnding() runs, or the bad ending fires.
 */
#include "scene/EndingManager.h"

#include "platform/core/TypeRegistry.h"

static const platform::Registration<EndingManager> endingManagerType("EndingManager", [](auto& t) {
  t.field("goodEnding", &EndingManager::goodEnding);
  t.field("badEnding", &EndingManager::badEnding);
  t.field("adeleRunAway", &EndingManager::adeleRunAway);
  t.operation("AdeleRunAway", &EndingManager::AdeleRunAway);
  t.operation("ShowEnding", &EndingManager::ShowEnding);
});

void EndingManager::ShowEnding() { (adeleRunAway ? goodEnding : badEnding).invoke(); }
