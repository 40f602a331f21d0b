/*
 * Checks, for Level_C, which search the maniac plays and when an exposed player turns a search
 * into a chase. The place under the stairs is the special case: a chase that falls due there
 * becomes a search of it, and a second call to ChaseForPlayer during that search sets him running
 * with no wait. Tests change the hiding flags while a search runs and then step a few frames, so
 * the delay before a chase is part of what they check.
 */
#include <gtest/gtest.h>

#include <string>

#include "ManiacScene.h"

using namespace platform;
using maniac_test::ManiacScene;

namespace {

// The mill's maniac: the hiding place under the stairs he searches, his trapdoor, a success
// search of the loft that needs the shutters open, and the beam that gives the player away.
struct MillScene : ManiacScene {
  MillScene() {
    inLevel("Level_C");
    maniac->Door = &trapdoor;
    maniac->HidePlaceForEugene = &underStairs;
    maniac->TimelineSearching = lasting("TL_C_Searching");
    maniac->TimelineFailed = lasting("TL_C_Failed");
    shutters.RequiereItem = 43;
    // The loft search can be chosen only while the shutters are Used; the ground search has no
    // condition.
    maniac->TimelineSuccesses = {{nullptr, lasting("TL_C_Search_Ground")}, {&shutters, lasting("TL_C_Search_Loft")}};
    beam.OneTimeCheck = true;
    beam.ManiacReplic = voice("M_C_Cause_Beam");
    maniac->ForCheck = {&beam};
    maniac->GotByDogWhileRun = voice("M_GotByDog");
    putPlayer(kStart + Vec3{0, 0, 60});
  }
  // Being under the stairs takes two flags, the volume's own Used and the general hidden state.
  // They are set together here, while the last test sets them separately to show what each one
  // does.
  void hideUnderTheStairs(bool inside) {
    underStairs.Used = inside;
    hide(inside);
  }

  Interactive& trapdoor = usable("Trapdoor_Cellar");
  Interactive& shutters = usable("Loft_Shutters");
  Interactive& beam = usable("Beam");
  TriggerSpace& underStairs = volume("Vol_UnderStairs");
};

TEST(LevelCRules, WhatASearchPlaysLeavingTheTrapdoorAlone) {
  struct Row {
    const char* situation;
    bool beamTaken, shuttersOpen;
    const char* plays;
  };
  // Open shutters with the beam untouched would leave two searches to choose from at random, so
  // the table has no such row. The last row shows that a cause comes before either of them.
  const Row rows[] = {
      {"nothing touched, the shutters shut", false, false, "TL_C_Search_Ground"},
      {"the beam taken", true, false, "TL_C_Failed"},
      {"the beam taken, the shutters open", true, true, "TL_C_Failed"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.situation);
    MillScene s;
    s.beam.Used = r.beamTaken;
    s.shutters.Used = r.shuttersOpen;
    s.hide(true);
    s.maniac->StartEnter();
    EXPECT_EQ(s.chosen(), r.plays);
    EXPECT_FALSE(s.trapdoor.Used) << "his timelines open it";
  }
}

TEST(LevelCRules, AChaseDueWhileThePlayerHidesUnderTheStairsIsASearchOfThem) {
  MillScene s;
  s.hideUnderTheStairs(true);
  s.maniac->ChaseForPlayer();
  EXPECT_TRUE(s.maniac->PlayTimeline);
  EXPECT_EQ(s.chosen(), "TL_C_Searching");
  EXPECT_TRUE(s.maniac->IsManiacSearch());
  // Three seconds is well past the one-second wait of an ordinary chase, so a chase merely put off
  // would have started by now.
  s.t.stepSeconds(3);
  EXPECT_FALSE(s.maniac->IsChasing);
  EXPECT_TRUE(s.maniac->PlayTimeline);
}

// The dog bites the player who crept out while he searched the stairs: no wait, its own line.
// Once that search is over, a chase is an ordinary one again.
TEST(LevelCRules, ADogGivingThePlayerAwayDuringThatSearchSetsHimRunningAtOnce) {
  for (bool searchOver : {false, true}) {
    SCOPED_TRACE(searchOver ? "after the search" : "during the search");
    MillScene s;
    s.hideUnderTheStairs(true);
    s.maniac->ChaseForPlayer();
    if (searchOver) s.t.stepSeconds(10.2f);
    s.hideUnderTheStairs(false);
    // An exposed player is chased during a search even without the dog. Turning CanChase off
    // closes that path, so the chase below can come only from the direct call.
    s.maniac->CanChase = false;  // only the dog gives her away here
    s.maniac->ChaseForPlayer();  // as the dog does
    EXPECT_FALSE(s.maniac->PlayTimeline);
    int frames = 0;
    // The frame count tells the two starts apart: at most one frame when the stairs search is
    // interrupted, at least 59 when the usual second has to pass. The limit of ninety ends the
    // loop if no chase comes.
    for (; frames < 90 && !s.maniac->IsChasing; ++frames) s.t.step();
    ASSERT_TRUE(s.maniac->IsChasing);
    if (searchOver) EXPECT_GE(frames, 59) << "after the chase's second";
    else EXPECT_LE(frames, 1) << "at once";
    EXPECT_EQ(s.said(), searchOver ? "M_Chase" : "M_GotByDog");
  }
}

TEST(LevelCRules, DuringASearchAnExposedPlayerIsChasedAtOnceUnlessUnderTheStairsOrWhereHeCannotChase) {
  struct Row {
    const char* situation;
    bool inSafePlace, underStairs, canChase;
    bool chased;
  };
  const Row rows[] = {
      {"hidden in a safe place", true, false, true, false},
      {"out in the open", false, false, true, true},
      {"under the stairs with a chase cause on", false, true, true, false},
      {"out in the open in a no-chase volume", false, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.situation);
    MillScene s;
    s.hide(true);
    s.maniac->StartEnter();
    s.t.stepSeconds(1);
    // The player is hidden when the search starts and the row's state applies only a second into
    // it, so the rule is tested on a search already running. Two frames then suffice, since this
    // chase has no wait.
    s.hide(r.inSafePlace);
    s.underStairs.Used = r.underStairs;
    s.maniac->CanChase = r.canChase;
    s.t.step(2);
    EXPECT_EQ(s.maniac->IsChasing, r.chased);
    EXPECT_EQ(s.maniac->PlayTimeline, !r.chased);
    if (r.chased) EXPECT_EQ(s.said(), "M_Chase");
  }
}

}  // namespace
