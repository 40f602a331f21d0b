// The maniac of Level_D (the hunting lodge): the player keeps the use of objects while he
// searches, but any of the player's own hiding-place doors open during the search gives him
// away a second later; the first search after the pills are in the bottle plays the delivery.
#pragma once

#include "classic/maniac/ManiacRules.h"

class LevelDRules : public ManiacRules {
 public:
  using ManiacRules::ManiacRules;

  void startEnter(const InteractiveList& skipCheck) override;
  void watchSearch() override;
  void searchEnded() override;
  void chaseSequence(ClipPtr line) override;
  bool catchBeats() const override { return false; }
};
