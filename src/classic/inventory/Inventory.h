// The classic inventory: the items the player carries, by item number. Only what the player's
// condition and the noise alarm call so far.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

class Inventory : public platform::Component, public platform::SingleInstance<Inventory> {
 public:
  bool HaveItem(int ID) const;
  void DropItem(int ID);

  void onCreate() override { claimInstance(this, "More than one Inventory"); }
  void onDestroy() override { releaseInstance(this); }
};
