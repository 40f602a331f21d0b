/*
 * Checks, for Level_D, how causes, the drugged whiskey and opened objects decide the maniac's
 * search, and how the doors of the player's hiding places can break it off. The scene starts with
 * the player hidden and nothing used, so each test changes only what it is about before or after
 * StartEnter. A search left alone runs for ten seconds and shuts his front door at its end; a
 * broken-off one leaves it open, which is how the tests tell the two apart.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ManiacScene.h"

using namespace platform;
using maniac_test::ManiacScene;

namespace {

// The hunting lodge's maniac: his front door, the doors of the player's own hiding places, the
// drugged whiskey, and success searches of which one needs the bookcase opened, one the heater.
struct LodgeScene : ManiacScene {
  LodgeScene() {
    inLevel("Level_D");
    maniac->Door = &door;
    maniac->PlayerDoor = {&wardrobe, &closet};
    maniac->TimelineFailed = lasting("TL_D_Failed");
    maniac->TimelineDeliverySuccess = lasting("TL_D_Drink");
    maniac->TimelineDeliveryFailed = lasting("TL_D_DrinkFailed");
    maniac->CheckForDelivery = &whiskey;
    bookcase.RequiereItem = 79;
    heater.RequiereItem = 79;
    // The lodge search has no condition; the other two can be chosen only while their object is
    // Used. With both untouched the choice is therefore fixed, and the table below relies on that.
    maniac->TimelineSuccesses = {{nullptr, lasting("TL_D_Search_Lodge")},
                                 {&bookcase, lasting("TL_D_Search_Bunker")},
                                 {&heater, lasting("TL_D_Search_Heater")}};
    pills.OneTimeCheck = true;
    pills.ManiacReplic = voice("M_D_Cause_Pills");
    maniac->ForCheck = {&pills};
    putPlayer(kStart + Vec3{0, 0, 60});
    hide(true);
  }

  Interactive& door = usable("Door_Front");
  Interactive& wardrobe = usable("Wardrobe_Door");
  Interactive& closet = usable("Closet_Door");
  Interactive& whiskey = usable("Whiskey_Drugged");
  Interactive& bookcase = usable("Bookcase");
  Interactive& heater = usable("Heater_Kitchen");
  Interactive& pills = usable("Pills");
};

TEST(LevelDRules, WhatASearchPlays) {
  struct Row {
    const char* situation;
    bool drugged, deliveredBefore, pillsGone;
    const char* plays;
  };
  // Unlike in Level_B, a cause does not cancel the delivery here: with the pills gone he still
  // drinks, only with TL_D_DrinkFailed. In the last row the whiskey is still Used, but Delivered
  // sends him back to an ordinary search.
  const Row rows[] = {
      {"nothing touched", false, false, false, "TL_D_Search_Lodge"},
      {"the pills gone", false, false, true, "TL_D_Failed"},
      {"the whiskey drugged", true, false, false, "TL_D_Drink"},
      {"the whiskey drugged and the pills gone", true, false, true, "TL_D_DrinkFailed"},
      {"after the drink", true, true, false, "TL_D_Search_Lodge"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.situation);
    LodgeScene s;
    s.whiskey.Used = r.drugged;
    s.maniac->Delivered = r.deliveredBefore;
    s.pills.Used = r.pillsGone;
    s.maniac->StartEnter();
    EXPECT_EQ(s.chosen(), r.plays);
    EXPECT_EQ(s.maniac->Delivered, r.drugged);
    EXPECT_TRUE(s.door.Used) << "in through his front door";
    EXPECT_TRUE(s.head->CanUseInteractive) << "the player keeps the use of objects";
  }
}

TEST(LevelDRules, PillsTakenFromTheCabinetGiveThePlayerAway) {
  LodgeScene s;
  s.pills.MethodUse = MethodUseEnum::Item;
  // Used is left false on purpose: for an object of the Item kind, having been put away is enough
  // to count as a cause.
  s.pills.object().setActive(false);  // taken: the item's object is put away
  s.maniac->StartEnter();
  EXPECT_EQ(s.chosen(), "TL_D_Failed");
}

TEST(LevelDRules, ASuccessSearchIsARandomOneOfThoseWhoseObjectIsUsed) {
  std::set<std::string> played;
  // One run shows only one pick, so the names from twelve fixed seeds are gathered in a set.
  // Comparing whole sets proves both that each allowed search comes up and that the heater's never
  // does.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    LodgeScene s;
    s.t->random().seed(seed);
    s.bookcase.Used = true;  // the bunker is open; the heater still off
    s.maniac->StartEnter();
    played.insert(s.chosen());
  }
  EXPECT_EQ(played, (std::set<std::string>{"TL_D_Search_Lodge", "TL_D_Search_Bunker"}));
}

TEST(LevelDRules, AHidingPlaceDoorOpenDuringTheSearchSetsHimOnThePlayerASecondLater) {
  LodgeScene s;
  s.maniac->StartEnter();
  // Kept from before the door opens, so that the later check is about the timeline that was
  // playing then, whatever ChoosedTimeline holds by that time.
  TimelinePlayer* search = s.maniac->ChoosedTimeline.get();
  s.t.stepSeconds(2);
  ASSERT_TRUE(s.maniac->PlayTimeline);
  s.closet.Used = true;
  s.t.step();
  EXPECT_FALSE(s.maniac->PlayTimeline);
  EXPECT_FALSE(search->isPlaying()) << "stopped where he stands";
  // The wait counts from the frame that noticed the door: 0.9 seconds is still too early, and 0.15
  // more makes 1.05, just past the full second.
  s.t.stepSeconds(0.9f);
  EXPECT_FALSE(s.maniac->IsChasing);
  s.t.stepSeconds(0.15f);
  EXPECT_TRUE(s.maniac->IsChasing);
  EXPECT_EQ(s.said(), "M_Chase");
  EXPECT_TRUE(s.door.Used) << "the search's end did not run: his door stays open";
}

TEST(LevelDRules, DoorsShutThroughTheWholeSearchLetItEndQuietly) {
  LodgeScene s;
  s.maniac->StartEnter();
  s.t.stepSeconds(10.2f);
  EXPECT_FALSE(s.maniac->PlayTimeline);
  EXPECT_FALSE(s.maniac->IsChasing);
  EXPECT_FALSE(s.door.Used);
}

}  // namespace
