// The maniac of Level_B (the cold store): Max is held in another room, where the maniac may be
// busy (InOtherRoom) when the next alert ends; a knock on Max's pipe sends him there, to kill Max
// or, when Max holds the lever, to come back hurt and chase; the tray brings Max the lever; and
// the player may lock him in the compressor room, where he knocks for 28 seconds and bursts out.
#pragma once

#include <vector>

#include "classic/maniac/ManiacRules.h"

class LevelBRules : public ManiacRules {
 public:
  using ManiacRules::ManiacRules;

  void startEnter(const InteractiveList& skipCheck) override;
  void watchSearch() override;
  void searchEnded() override;
  void chaseSequence(ClipPtr line) override;
  bool catchBeats() const override { return false; }
  platform::TimelinePlayer* approachTimeline() const override;
  void returnAfterSearch() override;
  void closeDoorAfterSearch() override;
  void afterGas() override;

  void checkCompressorDoor() override;
  void destroyCompressorDoor() override;
  void checkYouNeedToLock() override;
  void checkComeOn() override;

 private:
  // What a search plays (and the flags the choice sets).
  platform::TimelinePlayer* chooseSearch(const InteractiveList& skipCheck);
  platform::TimelinePlayer* failureChoice();
  platform::TimelinePlayer* successChoice();
  bool maxNoiseDue() const;
  platform::TimelinePlayer* goToMaxNoise();
  platform::TimelinePlayer* compressorTimeline() const;
  bool leadsBackFromMax(const platform::TimelinePlayer* ended) const;
  void takeDelivery();
  void dropFromBelt();
  void continueCompressorSearch();
};
