#include <gtest/gtest.h>

#include <string>

#include "ManiacScene.h"
#include "classic/maniac/ManiacRules.h"

using namespace platform;
using maniac_test::ManiacScene;
using physics_test::makeBox;

namespace {

// What every classic level shares, and where the four differ on the same situation.
const char* const kLevels[] = {"Level_A", "Level_B", "Level_C", "Level_D", "Sandbox_Maniac"};

TEST(ManiacRules, EnragedHeChasesWhereHeWouldHaveSearchedInEveryLevel) {
  for (const char* level : kLevels) {
    SCOPED_TRACE(level);
    ManiacScene s;
    s.inLevel(level);
    s.maniac->TimelineSuccess = s.lasting("Search");
    s.putPlayer(ManiacScene::kStart + Vec3{0, 0, 30});
    s.maniac->AgainMakedNoise();
    for (int alert = 0; alert < 2; ++alert) {
      s.maniac->StopChase();
      s.maniac->StartEnter();
      EXPECT_FALSE(s.maniac->PlayTimeline);
      s.t.stepSeconds(1.05f);
      EXPECT_TRUE(s.maniac->IsChasing) << "alert " << alert;
    }
  }
}

// The player leaves the hiding place while he searches: C and B run at once, D only cares about
// the hiding places' own doors, A watches nothing.
TEST(ManiacRules, WhatBreaksOffASearch) {
  struct Row {
    const char* level;
    bool leavesHiding, opensHidingDoor;
    bool chasesAtOnce, chasesAfterASecond;
  };
  const Row rows[] = {
      {"Level_A", true, true, false, false},  {"Level_B", true, false, true, true},
      {"Level_B", false, true, true, true},   {"Level_C", true, false, true, true},
      {"Level_C", false, true, true, true},   {"Level_D", true, false, false, false},
      {"Level_D", false, true, false, true},  {"Level_B", false, false, false, false},
      {"Level_C", false, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.level) + (r.leavesHiding ? " leaves" : "") + (r.opensHidingDoor ? " opens" : ""));
    ManiacScene s;
    s.inLevel(r.level);
    Interactive& hidingDoor = s.usable("Wardrobe_Door");
    s.maniac->PlayerDoor = {&hidingDoor};
    s.maniac->TimelineSuccess = s.lasting("Search");
    s.putPlayer(ManiacScene::kStart + Vec3{0, 0, 60});
    s.hide(true);
    s.maniac->StartEnter();
    s.t.stepSeconds(1);
    ASSERT_TRUE(s.maniac->PlayTimeline);
    if (r.leavesHiding) s.hide(false);
    hidingDoor.Used = r.opensHidingDoor;
    s.t.step(2);
    EXPECT_EQ(s.maniac->IsChasing, r.chasesAtOnce);
    s.t.stepSeconds(1);
    EXPECT_EQ(s.maniac->IsChasing, r.chasesAfterASecond);
    EXPECT_EQ(s.maniac->PlayTimeline, !r.chasesAfterASecond) << "a search that breaks off ends at once";
  }
}

// The end of a search: A and D close his door behind him; B and C leave it and light again what
// the alert put out.
TEST(ManiacRules, WhatTheEndOfASearchDoesWithHisDoorAndTheLamps) {
  struct Row {
    const char* level;
    bool doorOpenAfter, lampLitAfter;
  };
  const Row rows[] = {{"Level_A", false, false}, {"Level_B", true, true}, {"Level_C", true, true}, {"Level_D", false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    ManiacScene s;
    s.inLevel(r.level);
    Interactive& door = s.usable("Door");
    // A and D open it as the search starts; in B and C his timeline does (UseListForOpen).
    const bool openedBySearch = std::string(r.level) == "Level_A" || std::string(r.level) == "Level_D";
    door.Used = !openedBySearch;
    SceneObject& lamp = s.t->scene().createObject("Lamp");
    lamp.setActive(false);
    s.noise->SwitchOffAfterNoise = {&lamp};
    s.maniac->Door = &door;
    s.maniac->TimelineSuccess = s.lasting("Search");
    s.putPlayer(ManiacScene::kStart + Vec3{0, 0, 60});
    s.hide(true);
    s.maniac->StartEnter();
    EXPECT_TRUE(door.Used);
    s.t.stepSeconds(10.2f);
    EXPECT_FALSE(s.maniac->PlayTimeline);
    EXPECT_EQ(door.Used, r.doorOpenAfter);
    EXPECT_EQ(lamp.activeSelf(), r.lampLitAfter);
  }
}

// A catch after StartChaseForSmoothPunch is a beating only in C (and in levels that are none of
// the classic four); a beating chase says no catch line.
TEST(ManiacRules, HowACatchEnds) {
  struct Row {
    const char* level;
    bool smoothPunch;
    const char* state;
    bool gotchaSaid;
  };
  const Row rows[] = {{"Level_C", true, "Beating", false},   {"Level_C", false, "Maniac_Kill", true},
                      {"Level_A", true, "Maniac_Kill", true}, {"Level_B", true, "Maniac_Kill", true},
                      {"Level_D", true, "Maniac_Kill", true}, {"Sandbox_Maniac", true, "Beating", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.level) + (r.smoothPunch ? " smooth punch" : " chase"));
    ManiacScene s;
    s.inLevel(r.level);
    s.agent->speed = 0;
    s.putPlayer(ManiacScene::kStart + Vec3{0, 0, 1.5f});
    if (r.smoothPunch) s.maniac->StartChaseForSmoothPunch();
    else s.maniac->HardChase();
    for (int frame = 0; frame < 90 && !s.head->IsDisabledPlayer; ++frame) s.t.step();
    ASSERT_TRUE(s.head->IsDisabledPlayer);
    EXPECT_TRUE(s.animator->isInState(r.state));
    EXPECT_EQ(s.maniac->GotchaSaid, r.gotchaSaid);
  }
}

TEST(ManiacRules, OnlyLevelBChangesTheApproachWhileHeIsInMaxsRoom) {
  for (const char* level : kLevels) {
    for (bool inOtherRoom : {false, true}) {
      SCOPED_TRACE(std::string(level) + (inOtherRoom ? " in Max's room" : ""));
      ManiacScene s;
      s.inLevel(level);
      s.maniac->TimelineMaxReturnNoise = s.lasting("TL_B_MaxReturnNoise");
      s.maniac->InOtherRoom = inOtherRoom;
      const bool changed = inOtherRoom && std::string(level) == "Level_B";
      EXPECT_EQ(s.maniac->NeedChangeNoise(), changed ? s.maniac->TimelineMaxReturnNoise.get() : nullptr);
    }
  }
}

TEST(ManiacRules, TheClosedDoorStopsHimOnlyInLevelC) {
  for (const char* level : kLevels) {
    SCOPED_TRACE(level);
    ManiacScene s;
    s.inLevel(level);
    SceneObject& beam = makeBox("Beam_Across", ManiacScene::kStart + Vec3{0, 1.5f, 2}, {2, 3, 0.2f});
    s.maniac->ClosedDoor = &beam;
    s.maniac->CheckClosedDoor();
    EXPECT_EQ(s.maniac->Waiting > 0, std::string(level) == "Level_C");
  }
}

}  // namespace
