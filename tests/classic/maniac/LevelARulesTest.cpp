#include <gtest/gtest.h>

#include <string>

#include "ManiacScene.h"

using namespace platform;
using maniac_test::ManiacScene;
using physics_test::makeBox;

namespace {

// The farmhouse's maniac: his front door, the bell that brings the delivery, one object that
// gives the player away, and the barricade the player can put up on the front door.
struct FarmhouseScene : ManiacScene {
  FarmhouseScene() {
    inLevel("Level_A");
    maniac->Door = &door;
    maniac->TimelineSuccess = lasting("TL_A_Success");
    maniac->TimelineFailed = lasting("TL_A_Failed");
    maniac->TimelineDeliverySuccess = lasting("TL_A_DeliverySuccess");
    maniac->TimelineDeliveryFailed = lasting("TL_A_DeliveryFailed");
    maniac->TimelineEasyKill = lasting("TL_A_EasyKill");
    maniac->CheckForDelivery = &bell;
    hammer.OneTimeCheck = true;
    hammer.ManiacReplic = voice("M_A_Cause_Hammer");
    hatch.OneTimeCheck = true;
    hatch.ManiacReplic = voice("M_A_Cause_Hatch");
    hatch.ManiacTimeline = lasting("TL_A_Fail_Attic");
    maniac->ForCheck = {&hammer, &hatch};
    maniac->DeleteAfterDelivery = {&tray};
    barricade.setActive(false);
    maniac->ClosedDoor = &barricade;
    maniac->AngryClosedDoor = voice("M_AngryDoor");
    putPlayer(kStart + Vec3{0, 0, 60});
  }

  Interactive& door = usable("Door_Front");
  Interactive& bell = usable("Bell_Hand");
  Interactive& hammer = usable("Hammer");
  Interactive& hatch = usable("Hatch_Attic");
  SceneObject& tray = t->scene().createObject("Tray_Carried");
  SceneObject& barricade = makeBox("Barricade_Front", kStart + Vec3{0, 1.5f, 2}, {2, 3, 0.2f});
};

TEST(LevelARules, WhatASearchPlays) {
  struct Row {
    const char* situation;
    bool bellRung, deliveredBefore, hammerTaken;
    const char* plays;
    bool delivered;
  };
  const Row rows[] = {
      {"nothing touched", false, false, false, "TL_A_Success", false},
      {"the hammer taken", false, false, true, "TL_A_Failed", false},
      {"the bell rung", true, false, false, "TL_A_DeliverySuccess", true},
      {"the bell rung and the hammer taken", true, false, true, "TL_A_DeliveryFailed", true},
      {"the bell rung after the delivery", true, true, false, "TL_A_Success", true},
      {"the hammer taken after the delivery", true, true, true, "TL_A_Failed", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.situation);
    FarmhouseScene s;
    s.bell.Used = r.bellRung;
    s.maniac->Delivered = r.deliveredBefore;
    s.hammer.Used = r.hammerTaken;
    s.hide(true);
    s.maniac->StartEnter();
    EXPECT_TRUE(s.maniac->PlayTimeline);
    EXPECT_EQ(s.chosen(), r.plays);
    EXPECT_EQ(s.maniac->Delivered, r.delivered);
  }
}

// An item the player picked up is hidden with its object: the inspection still counts it, and
// copies of it that a layout left out (their holder hidden, the item itself not) give nothing away.
TEST(LevelARules, APickedUpItemIsACauseWhileTheCopiesOfOtherLayoutsAreNot) {
  FarmhouseScene s;
  s.hammer.MethodUse = MethodUseEnum::Item;
  SceneObject& otherLayout = s.t->scene().createObject("Variant_1");
  Interactive& otherHammer = s.usable("Hammer_1");
  otherHammer.MethodUse = MethodUseEnum::Item;
  otherHammer.object().transform().setParent(&otherLayout.transform());
  otherLayout.setActive(false);
  s.maniac->ForCheck = {&otherHammer, &s.hammer};
  s.t.step();
  s.hammer.object().setActive(false);  // taken
  s.hide(true);
  s.maniac->StartEnter();
  EXPECT_EQ(s.chosen(), "TL_A_Failed");
  EXPECT_EQ(s.maniac->FailedCauseClip, s.hammer.ManiacReplic);
}

TEST(LevelARules, TheSearchTakesThePlayersHandsOpensHisDoorAndGivesBothBackAtItsEnd) {
  FarmhouseScene s;
  s.hide(true);
  s.maniac->StartEnter();
  EXPECT_FALSE(s.head->CanUseInteractive);
  EXPECT_TRUE(s.door.Used);
  s.t.stepSeconds(5);
  EXPECT_FALSE(s.head->CanUseInteractive) << "all through the search";
  s.t.stepSeconds(5.2f);
  EXPECT_FALSE(s.maniac->PlayTimeline);
  EXPECT_TRUE(s.head->CanUseInteractive);
  EXPECT_FALSE(s.door.Used) << "closed behind him";
}

TEST(LevelARules, TheDeliveryPlaysOnceAndTakesTheCarriedTrayAway) {
  FarmhouseScene s;
  s.bell.Used = true;
  s.hide(true);
  s.maniac->StartEnter();
  ASSERT_EQ(s.chosen(), "TL_A_DeliverySuccess");
  s.t.stepSeconds(10.2f);
  EXPECT_EQ(s.t->scene().find("Tray_Carried"), nullptr);
  s.maniac->StartEnter();
  EXPECT_EQ(s.chosen(), "TL_A_Success");
}

TEST(LevelARules, ACausesOwnTimelineServesOnlyTheSearchThatFoundIt) {
  FarmhouseScene s;
  s.hide(true);
  s.hatch.Used = true;
  s.maniac->StartEnter();
  EXPECT_EQ(s.chosen(), "TL_A_Fail_Attic");
  s.t.stepSeconds(10.2f);
  s.hammer.Used = true;  // the hatch counts once; the hammer is the next cause
  s.maniac->StartEnter();
  EXPECT_EQ(s.chosen(), "TL_A_Failed");
}

TEST(LevelARules, TheBarricadeTurnsTheSearchIntoTwentyThreeSecondsOfKnocksAndThenAChase) {
  FarmhouseScene s;
  s.t->random().seed(3);
  s.barricade.setActive(true);
  s.hide(true);
  s.maniac->StartEnter();
  EXPECT_FALSE(s.maniac->PlayTimeline) << "no search";
  EXPECT_FLOAT_EQ(s.maniac->Waiting, 23);
  EXPECT_FALSE(s.barricade.getComponent<BoxCollider>()->enabled());
  EXPECT_EQ(s.said(), "M_AngryDoor");
  EXPECT_TRUE(s.head->CanUseInteractive) << "the barricade buys time to run";
  s.hide(false);  // and she runs
  float elapsed = 0;
  while (s.barricade.activeSelf() && elapsed < 30) {
    s.t.step();
    elapsed += testing_support::TestEngine::kFrame;
  }
  EXPECT_NEAR(elapsed, 23, 0.05f);
  EXPECT_TRUE(s.door.Used) << "the front door flies open";
  s.t.step(2);
  EXPECT_TRUE(s.maniac->IsChasing);
  EXPECT_EQ(s.said(), "M_Chase");
}

// A chase that falls due while the player hides (after the alert's second, or when the
// barricaded door gives) is the easy kill where he hides, not a pursuit.
TEST(LevelARules, AChaseDueWhileThePlayerHidesIsTheEasyKill) {
  for (bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "hidden" : "in the open");
    FarmhouseScene s;
    s.maniac->ChaseForPlayer();
    EXPECT_TRUE(s.door.Used);
    s.hide(hidden);  // during the chase's wait
    s.t.stepSeconds(1.05f);
    EXPECT_EQ(s.maniac->IsChasing, !hidden);
    EXPECT_EQ(s.chosen() == "TL_A_EasyKill" && s.maniac->ChoosedTimeline->isPlaying(), hidden);
    EXPECT_EQ(s.head->CanUseInteractive, !hidden);
    EXPECT_EQ(s.said(), hidden ? "" : "M_Chase");
  }
}

}  // namespace
