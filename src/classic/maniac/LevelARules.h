// The maniac of Level_A (the farmhouse): the player may not touch anything while he searches,
// a barricade on his door turns a search into a door-breaking chase that buys time to run, a
// chase that falls due while the player hides ends in the easy kill, and the first search after
// the bell brings the delivery.
#pragma once

#include "classic/maniac/ManiacRules.h"

class LevelARules : public ManiacRules {
 public:
  using ManiacRules::ManiacRules;

  void startEnter(const InteractiveList& skipCheck) override;
  void searchEnded() override;
  void chaseForPlayer() override;
  void chaseSequence(ClipPtr line) override;
  bool catchBeats() const override { return false; }
};
