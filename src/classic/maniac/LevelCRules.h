// The maniac of Level_C (the mill): he searches the hiding place under the stairs instead of
// chasing a player who hides there, chases at once a player who shows himself during a search,
// beats rather than kills after a failed search (the default: StartChaseForSmoothPunch's chases
// beat), says no catch line then, and stops at the barricaded trapdoor.
#pragma once

#include "classic/maniac/ManiacRules.h"

class LevelCRules : public ManiacRules {
 public:
  using ManiacRules::ManiacRules;

  void startEnter(const InteractiveList& skipCheck) override;
  void watchSearch() override;
  void chaseForPlayer() override;
  bool gotchaAllowed() const override { return !m.SmoothPunch; }
  bool stopsAtClosedDoor() const override { return true; }
  void returnAfterSearch() override;
  void closeDoorAfterSearch() override { m.closeDoorAfterSearchIfShocked(); }

 private:
  bool underTheStairs() const;
};
