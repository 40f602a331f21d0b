/*
 * Checks, for Level_B, which timeline the maniac plays in a given situation and what that search
 * leaves behind: his room, the delivery, Max's fate, a chase or one of Emily's lines. Each test
 * builds a fresh scene, sets Used flags and state fields, calls a ManiacLogic entry point directly
 * and reads the result through chosen(), emilySays() and public fields. Some effects appear as
 * soon as a search is chosen, others only when it ends, so tests step 10.2 seconds to get past a
 * ten-second timeline. The compressor tests skip the choice and start that search themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "ManiacScene.h"
#include "classic/maniac/MaxLogic.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/RigidBody.h"
#include "player/FP_Controller.h"

using namespace platform;
using maniac_test::ManiacScene;
using physics_test::addBody;

namespace {

// Position checks compare him with this point and with kStart to within 0.01, so the two must stay
// apart for a test to tell Max's room from the shed.
constexpr Vec3 kMaxRoom{20, 0, 20};

// The cold store's maniac: the hall door, Max's pipe, tray and lever, the compressor room with
// its bolt, door, light and compressor, what he checks, and every timeline of the level's
// table, each ten seconds long. Emily has a voice; Max has his escape.
struct ColdStoreScene : ManiacScene {
  using TimelineRef = ManiacLogic::TimelineRef;

  // The base scene and the members declared further down are built before this body runs, which is
  // why their addresses can be handed to the maniac here. Only emily and max are still null at
  // this point and are filled in below.
  ColdStoreScene() {
    inLevel("Level_B");
    playerManager->PlayerName = "Emily";
    auto& capsule = player->addComponent<CharacterCapsule>();
    capsule.height = 2;
    capsule.radius = 0.4f;
    capsule.center = {0, 1, 0};
    emily = &player->addComponent<FP_Controller>();
    emily->Mouth = &t->scene().createObject("EmilyMouth", player).addComponent<AudioSource>();
    max = &t->scene().createObject("Max").addComponent<MaxLogic>();
    max->TimelineEscape = lasting("TL_B_MaxEscape");

    maniac->Door = &hall;
    maniac->ListForOpen = {&hall};
    hall.ManiacReplic = voice("M_AngryDoor");
    maniac->CheckForMaxNoise = &pipe;
    maniac->CheckForDelivery = &tray;
    // Off by default, so a pushed tray brings Max nothing; a test that wants him to get the lever
    // must activate it before the delivery.
    lever.setActive(false);
    maniac->LeverForMax = &lever;
    maniac->PlaceInMaxRoom = &maxRoom;
    maxRoom.transform().setPosition(kMaxRoom);
    maniac->DisableAfterDelivered = &trayGroup;
    maniac->CompressorDoor = &compressorDoor;
    compressorDoor.object().addComponent<BoxCollider>();
    maniac->CompressorDoorLock = &bolt;
    bolt.Used = true;  // used = drawn: the door is not bolted
    maniac->ToggleLight = &light;
    maniac->Compressor = &compressor;
    maniac->YouNeedToLockPassword = &note;
    // A separate object that is active only while he is locked in. The tests read its active flag
    // to learn whether he is still behind the door.
    intact.setActive(false);
    maniac->ClosedDoor = &intact;
    maniac->ForBreakDoor = {&compressor, &tap};
    maniac->LockAfterGasBeforeMax = {&keypad, &valve};
    maniac->AngryClosedDoor = voice("M_AngryDoor");
    maniac->EmilyGottaOut = emilyLine("P_B_GottaOut");
    maniac->EmilyYouNeedToLock = emilyLine("P_B_NeedLock");
    maniac->EmilyComeOn = emilyLine("P_B_ComeOn");
    maniac->EmilyCloseAdvice = emilyLine("P_B_CloseAdvice");

    maniac->TimelineFailed = lasting("TL_B_Failed");
    maniac->TimelineMaxNoise = lasting("TL_B_MaxNoise");
    maniac->TimelineMaxReturnNoise = lasting("TL_B_MaxReturnNoise");
    maniac->TimelineMaxReturnNoiseAngry = lasting("TL_B_MaxReturnNoiseAngry");
    maniac->TimelineCompressor = lasting("TL_B_Compressor");
    maniac->TimelineCompressorFromMax = lasting("TL_B_CompressorFromMax");
    maniac->TimelineFailedBeforeCompressor = lasting("TL_B_FailBeforeComp");
    maniac->TimelineMaxFailedBeforeCompressor = lasting("TL_B_MaxFailBeforeComp");
    maniac->TimelineDeliverySuccess = lasting("TL_B_DeliverySuccess");
    // A null first member sets no condition on the entry. With one entry in each list there is
    // nothing left to chance, so the table tests can expect a fixed name.
    maniac->TimelineSuccesses = {{nullptr, lasting("TL_B_Search_1")}};
    maniac->TimelineSuccessesFromMax = {{nullptr, lasting("TL_B_SearchFromMax_1")}};
    // The first member is the timeline that would play from the shed, the second its replacement
    // when he starts in Max's room: with a drawer open, TL_B_Failed becomes TL_B_FailedFromMax.
    maniac->TimelineFailedesFromMax = {{maniac->TimelineFailed, lasting("TL_B_FailedFromMax")}};
    TimelineRef compLeave{lasting("TL_B_CompLeave")};
    // Each pair leads from the search that would otherwise have been played to the one that
    // finishes it from the compressor room. The keys are the timelines stored above, so those
    // lists must be filled first: indexing an empty list here would be undefined behaviour.
    maniac->TimelineCompressorSuccesses = {{maniac->TimelineSuccesses[0].Tmln, compLeave},
                                           {maniac->TimelineSuccessesFromMax[0].Tmln, compLeave},
                                           {maniac->TimelineDeliverySuccess, lasting("TL_B_CompDelivery")}};
    maniac->TimelineCompressorFailedes = {{maniac->TimelineFailed, lasting("TL_B_CompLeaveFailed")}};

    // A cause with a timeline of its own plays that one in place of the general failure. The light
    // therefore gives TL_B_FailBeforeComp, while the drawer, which names none, gives TL_B_Failed.
    pipe.OneTimeCheck = true;
    pipe.ManiacReplic = voice("M_B_Cause_Pipe");
    pipe.ManiacTimeline = maniac->TimelineMaxNoise;
    light.ManiacReplic = voice("M_B_Cause_Light");
    light.ManiacTimeline = maniac->TimelineFailedBeforeCompressor;
    drawer.OneTimeCheck = true;
    drawer.ManiacReplic = voice("M_B_Cause_Drawer");
    maniac->ForCheck = {&pipe, &light, &drawer};
    putPlayer(kStart + Vec3{0, 0, 60});
    hide(true);
    t.step();
  }

  std::shared_ptr<AudioClip> emilyLine(const std::string& name) {
    return engine().resources().load<AudioClip>("Voice acting/Emily/Rus/" + name);
  }
  // Only a line still being spoken counts. A stopped mouth gives an empty string even if its clip
  // is still set, so stopping it between two hints shows whether the second one spoke.
  std::string emilySays() const {
    return emily->Mouth->isPlaying() && emily->Mouth->clip ? emily->Mouth->clip->name() : "";
  }
  // The compressor search under way, at its last signal (CheckCompressorDoor).
  void atTheCompressorDoor() {
    // Starts the search directly, so none of the causes or flags that StartEnter weighs have a
    // say. Two of the ten seconds pass, which leaves the timeline still playing when the test
    // makes the next call.
    maniac->playSearch(maniac->TimelineCompressor.get());
    t.stepSeconds(2);
  }

  FP_Controller* emily = nullptr;
  MaxLogic* max = nullptr;
  Interactive& hall = usable("Door_Hall");
  Interactive& pipe = usable("Pipe_Knock");
  Interactive& tray = usable("Tray_Hatch");
  Interactive& light = usable("Light_Compressor");
  Interactive& compressorDoor = usable("CompressorDoor");
  Interactive& bolt = usable("Bolt_Compressor");
  Interactive& compressor = usable("Compressor");
  Interactive& note = usable("Note_KeepLocked");
  Interactive& tap = usable("Tap_Canteen");
  Interactive& drawer = usable("Drawer_Canteen");
  Interactive& keypad = usable("Keypad_Bolt");
  Interactive& valve = usable("Valve_Steam");
  SceneObject& lever = t->scene().createObject("Crowbar_OnTray");
  SceneObject& maxRoom = t->scene().createObject("PlaceInMaxRoom");
  SceneObject& trayGroup = t->scene().createObject("TrayGroup");
  SceneObject& intact = t->scene().createObject("CompressorDoor_Intact");
};

TEST(LevelBRules, WhatASearchPlays) {
  struct Row {
    const char* situation;
    bool pipeKnocked, maxHasLever, compressorOn, lightOn, trayPushed, inMaxRoom, drawerOpen;
    const char* plays;
    bool inMaxRoomAfter;
  };
  // The rows also fix which rule wins. An open drawer alone means TL_B_Failed, yet with the
  // compressor on TL_B_Compressor plays; the compressor's light in turn beats the compressor. A
  // drawer beats the pushed tray, and then he does not move to Max's room. The pipe plays the same
  // timeline with or without the lever, so only InOtherRoom separates those two rows.
  const Row rows[] = {
      {"the pipe knocked, Max has the lever", true, true, false, false, false, false, false, "TL_B_MaxNoise", true},
      {"the pipe knocked without the lever: the knock gives her away", true, false, false, false, false, false, false,
       "TL_B_MaxNoise", false},
      {"the compressor on", false, false, true, false, false, false, false, "TL_B_Compressor", false},
      {"the compressor on, from Max's room", false, false, true, false, false, true, false, "TL_B_CompressorFromMax", true},
      {"the compressor on, a drawer open, its door shut and the light off", false, false, true, false, false, false, true,
       "TL_B_Compressor", false},
      {"the compressor on with its light on", false, false, true, true, false, false, false, "TL_B_FailBeforeComp", false},
      {"the compressor's light on, from Max's room", false, false, false, true, false, true, false,
       "TL_B_MaxFailBeforeComp", true},
      {"the tray pushed", false, false, false, false, true, false, false, "TL_B_DeliverySuccess", true},
      {"the tray pushed and a drawer open", false, false, false, false, true, false, true, "TL_B_Failed", false},
      {"nothing touched", false, false, false, false, false, false, false, "TL_B_Search_1", false},
      {"nothing touched, from Max's room", false, false, false, false, false, true, false, "TL_B_SearchFromMax_1", true},
      {"a drawer open", false, false, false, false, false, false, true, "TL_B_Failed", false},
      {"a drawer open, from Max's room", false, false, false, false, false, true, true, "TL_B_FailedFromMax", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.situation);
    ColdStoreScene s;
    s.pipe.Used = r.pipeKnocked;
    s.maniac->MaxHasLever = r.maxHasLever;
    s.compressor.Used = r.compressorOn;
    s.light.Used = r.lightOn;
    s.tray.Used = r.trayPushed;
    s.maniac->InOtherRoom = r.inMaxRoom;
    s.drawer.Used = r.drawerOpen;
    s.maniac->StartEnter();
    EXPECT_EQ(s.chosen(), r.plays);
    EXPECT_EQ(s.maniac->InOtherRoom, r.inMaxRoomAfter);
    EXPECT_FALSE(s.hall.Used) << "his timelines open the hall door";
  }
}

// Delivered and MaxHasLever are set when the search is chosen, before any time passes, while the
// tray group goes away only by the time it has ended. The tray stays Used throughout, so it is
// Delivered that keeps the second search from being another delivery.
TEST(LevelBRules, TheTrayPushedBeforeASuccessSearchIsTheDeliveryOnceWithTheLeverIfItLiesOnTheTray) {
  for (bool leverOnTray : {false, true}) {
    SCOPED_TRACE(leverOnTray ? "with the crowbar" : "an empty tray");
    ColdStoreScene s;
    s.tray.Used = true;
    s.lever.setActive(leverOnTray);
    s.maniac->StartEnter();
    EXPECT_TRUE(s.maniac->Delivered);
    EXPECT_EQ(s.maniac->MaxHasLever, leverOnTray);
    s.t.stepSeconds(10.2f);
    EXPECT_FALSE(s.trayGroup.activeSelf());
    EXPECT_TRUE(s.maniac->InOtherRoom) << "he stays with Max";
    EXPECT_LT(distance(s.maniacAt(), kMaxRoom), 0.01f);
    s.maniac->StartEnter();
    EXPECT_EQ(s.chosen(), "TL_B_SearchFromMax_1");
    s.t.stepSeconds(10.2f);
    EXPECT_FALSE(s.maniac->InOtherRoom) << "that search ends in his shed";
    EXPECT_LT(distance(s.maniacAt(), ManiacScene::kStart), 0.01f);
  }
}

// With and without the lever the knock starts the same timeline, and the paths part when it ends.
// Without it the search is over and an alert is raised; with it, as in the next test, a second
// timeline follows and PlayTimeline stays true.
TEST(LevelBRules, TheKnockWithoutTheLeverKillsMaxAndASilentAlertFollows) {
  ColdStoreScene s;
  s.max->StartEscape();
  s.pipe.Used = true;
  s.maniac->StartEnter();
  ASSERT_EQ(s.chosen(), "TL_B_MaxNoise");
  s.maniacObject->transform().setPosition(kMaxRoom);  // where that timeline takes him
  s.t.stepSeconds(10.2f);
  EXPECT_FALSE(s.max->IsPlaying) << "Max is dead";
  EXPECT_FALSE(s.maniac->PlayTimeline);
  EXPECT_TRUE(s.noise->makedNoise) << "a new alert";
  EXPECT_EQ(s.emilySays(), "") << "that nobody raised";
  EXPECT_LT(distance(s.maniacAt(), kMaxRoom), 0.01f) << "not sent back: he comes from Max's cell";
  s.drawer.Used = true;  // the knock counted once; its timeline is not his failure any more
  s.maniac->StartEnter();
  EXPECT_EQ(s.chosen(), "TL_B_Failed");
}

TEST(LevelBRules, TheKnockWithTheLeverBringsHimBackHurtAndThenAfterHer) {
  ColdStoreScene s;
  s.pipe.Used = true;
  s.maniac->MaxHasLever = true;
  s.maniac->StartEnter();
  s.t.stepSeconds(10.2f);
  EXPECT_EQ(s.chosen(), "TL_B_MaxReturnNoiseAngry");
  EXPECT_TRUE(s.maniac->PlayTimeline) << "the search goes on";
  s.maniac->StartMaxEscape();
  EXPECT_TRUE(s.max->IsPlaying);
  // The first timeline ended at 10 seconds, so the second has already run for about 0.2. Another
  // 9.5 brings it to 9.7, still short of its end, and the last 0.5 to 10.2. The chase must already
  // be on by then, which leaves no room for the usual one-second wait.
  s.t.stepSeconds(9.5f);
  EXPECT_FALSE(s.maniac->IsChasing);
  s.t.stepSeconds(0.5f);
  EXPECT_TRUE(s.maniac->IsChasing) << "at once when he is out";
}

TEST(LevelBRules, AnEmptyListOfMaxsRoomIsLoggedAndTheShedsSearchServes) {
  ColdStoreScene s;
  // InOtherRoom is still true when the search is chosen, so the lookup meets the emptied list,
  // logs its name and falls back to TimelineSuccesses. The end of that search must still clear the
  // flag and put him back at kStart.
  s.maniac->TimelineSuccessesFromMax.clear();
  s.maniac->InOtherRoom = true;
  s.maniac->StartEnter();
  EXPECT_EQ(s.chosen(), "TL_B_Search_1");
  EXPECT_TRUE(s.t->log().contains("no eligible timeline in TimelineSuccessesFromMax"));
  s.t.stepSeconds(10.2f);
  EXPECT_FALSE(s.maniac->InOtherRoom);
  EXPECT_LT(distance(s.maniacAt(), ManiacScene::kStart), 0.01f);
}

TEST(LevelBRules, TheGassingAfterTheTrayIsTheDelivery) {
  ColdStoreScene s;
  s.hall.RequiereItem = 21;
  s.lever.setActive(true);
  // The first call comes with the tray untouched and must not count as a delivery, although the
  // lever is already active. The second differs only in tray.Used, so that flag alone decides.
  s.maniac->GasPlayer();
  EXPECT_FALSE(s.maniac->Delivered) << "the tray was not pushed";
  s.tray.Used = true;
  s.maniac->GasPlayer();
  EXPECT_TRUE(s.maniac->Delivered);
  EXPECT_TRUE(s.maniac->InOtherRoom);
  EXPECT_TRUE(s.maniac->MaxHasLever);
  EXPECT_FLOAT_EQ(s.keypad.LockForUse, 10);
  EXPECT_FLOAT_EQ(s.valve.LockForUse, 10);
  EXPECT_EQ(s.hall.RequiereItem, -1) << "the hall door opens without the key";
}

TEST(LevelBRules, HisFirstChaseDropsTheKeysFromHisBelt) {
  ColdStoreScene s;
  SceneObject& keys = s.t->scene().createObject("Keys_Belt", s.maniacObject);
  keys.transform().setLocalPosition({0.3f, 1, 0});
  addBody(keys, true);
  s.maniac->DropIfEnable = &keys;
  const Vec3 onBelt = keys.transform().position();
  // The second round shows that the drop does not repeat. Each round stops any chase first and
  // then waits 1.05 seconds, just over the second that passes before a chase begins.
  for (int chase = 0; chase < 2; ++chase) {
    s.maniac->StopChase();
    s.maniac->HardChase();
    s.t.stepSeconds(1.05f);
    ASSERT_TRUE(s.maniac->IsChasing);
  }
  EXPECT_FALSE(keys.activeSelf());
  int copies = 0;
  // The belt's own keys are a child of the maniac and so are not among the root objects. A root
  // object with this name is therefore a dropped copy, and one is expected after two chases.
  for (SceneObject* o : s.t->scene().rootObjects()) {
    if (o->name != "Keys_Belt") continue;
    ++copies;
    EXPECT_FALSE(o->getComponent<RigidBody>()->kinematic) << "it falls";
    EXPECT_LT(o->transform().position().y, onBelt.y + 0.01f);
  }
  EXPECT_EQ(copies, 1);
}

TEST(LevelBRules, AtTheCompressorDoor) {
  struct Row {
    const char* situation;
    bool bolted, doorOpen, hallShut;
    const char* plays;  // "" for none
    bool chasing, lockedIn;
  };
  // The hall door matters only when he can leave: with the compressor door open, a hall door that
  // is not Used turns TL_B_CompLeave into TL_B_CompLeaveFailed. A shut compressor door plays no
  // timeline, and the bolt then decides between a chase and being locked in.
  const Row rows[] = {
      {"the door open: he searches the rest and leaves", false, true, false, "TL_B_CompLeave", false, false},
      {"the door open, the hall door shut behind him", false, true, true, "TL_B_CompLeaveFailed", false, false},
      {"the door shut, not bolted: he comes out after her", false, false, false, "", true, false},
      {"the door bolted: he is locked in", true, false, false, "", false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.situation);
    ColdStoreScene s;
    s.hall.Used = !r.hallShut;
    s.atTheCompressorDoor();
    // The bolt reads backwards, since Used means drawn. Bolt and door are set only after the
    // search is under way, because CheckCompressorDoor looks at them at the moment it is called.
    s.bolt.Used = !r.bolted;
    s.compressorDoor.Used = r.doorOpen;
    s.maniac->CheckCompressorDoor();
    // Two frames are enough for the chase here, so he comes out without the second's wait.
    s.t.step(2);
    EXPECT_EQ(s.maniac->PlayTimeline, *r.plays != '\0');
    if (*r.plays) EXPECT_EQ(s.chosen(), r.plays);
    EXPECT_FALSE(s.maniac->TimelineCompressor->isPlaying());
    EXPECT_EQ(s.maniac->IsChasing, r.chasing);
    EXPECT_EQ(s.intact.activeSelf(), r.lockedIn);
    EXPECT_EQ(s.maniac->Waiting > 0, r.lockedIn);
    EXPECT_EQ(s.compressorDoor.object().getComponent<BoxCollider>()->enabled(), !r.lockedIn);
  }
}

// Locked in, he knocks for 28 seconds; the compressor or the tap used meanwhile makes him burst
// out at the end of that knock; a level already won is not chased.
TEST(LevelBRules, LockedInHeBurstsOut) {
  // outBy is the latest moment the intact door may give way. With the compressor started at 10
  // seconds that is 15.05, well before the full 28; the rows that never start it must also come
  // within 0.05 of 28.
  struct Row {
    const char* situation;
    float useCompressorAt;  // < 0: never
    bool levelWon;
    float outBy;
    bool chasing;
  };
  const Row rows[] = {
      {"after twenty-eight seconds", -1, false, 28, true},
      {"at the knock after the compressor starts", 10, false, 15.05f, true},
      {"but the level is won", -1, true, 28, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.situation);
    ColdStoreScene s;
    s.atTheCompressorDoor();
    s.bolt.Used = false;
    s.maniac->CheckCompressorDoor();
    s.playerManager->FinishedGame = r.levelWon;
    float elapsed = 0;
    // The 35-second limit ends the loop if the door never gives way, so that a broken rule shows
    // up as a failed check and not as a hang.
    while (s.intact.activeSelf() && elapsed < 35) {
      s.t.step();
      elapsed += testing_support::TestEngine::kFrame;
      if (r.useCompressorAt >= 0 && elapsed >= r.useCompressorAt) s.compressor.Used = true;
    }
    EXPECT_LE(elapsed, r.outBy + 0.05f);
    if (r.useCompressorAt < 0) EXPECT_NEAR(elapsed, 28, 0.05f);
    EXPECT_TRUE(s.compressorDoor.Used) << "the door flies open";
    s.t.step(2);
    EXPECT_EQ(s.maniac->IsChasing, r.chasing);
  }
}

TEST(LevelBRules, LockedInSheHearsHerselfThinkAndTheDoorBurstKeepsItOpen) {
  ColdStoreScene s;
  // Without speed he does not catch up with her during the long wait below, so the last check
  // still finds the chase going on.
  s.agent->speed = 0;
  s.atTheCompressorDoor();
  s.bolt.Used = false;
  s.maniac->CheckCompressorDoor();
  s.t.stepSeconds(3.9f);
  EXPECT_EQ(s.emilySays(), "");
  s.t.stepSeconds(0.2f);
  EXPECT_EQ(s.emilySays(), "P_B_GottaOut");
  s.maniac->DestroyDoorLevelB();  // the burst at the locked door
  EXPECT_FALSE(s.intact.activeSelf());
  EXPECT_TRUE(s.compressorDoor.Used);
  // The burst came about 4.1 seconds into the knocking. Thirty more seconds reach past the 28 at
  // which it would have ended by itself, so a timer left running would show up here.
  s.t.stepSeconds(30);
  EXPECT_TRUE(s.compressorDoor.Used) << "the knocking is over: nothing shuts it again";
  EXPECT_TRUE(s.maniac->IsChasing);
}

TEST(LevelBRules, EmilysHintsAboutTheCompressorRoom) {
  struct Row {
    const char* situation;
    bool noteRead, compressorOn, alert, searching;
    const char* youNeedToLock;  // CheckYouNeedToLock
    const char* comeOn;         // CheckComeOn
  };
  // The lock advice needs the note read, the compressor on and an alert. The other hint needs the
  // compressor on and a search under way, and the note only picks its wording: unread gives
  // P_B_CloseAdvice, read gives P_B_ComeOn.
  const Row rows[] = {
      {"the note read, the compressor on, an alert", true, true, true, false, "P_B_NeedLock", ""},
      {"the note unread", false, true, true, true, "", "P_B_CloseAdvice"},
      {"the note read, searching", true, true, false, true, "", "P_B_ComeOn"},
      {"the compressor off", true, false, true, true, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.situation);
    ColdStoreScene s;
    s.note.Used = r.noteRead;
    s.compressor.Used = r.compressorOn;
    s.noise->makedNoise = r.alert;
    if (r.searching) s.maniac->playSearch(s.maniac->TimelineCompressor.get());
    s.maniac->CheckYouNeedToLock();
    EXPECT_EQ(s.emilySays(), r.youNeedToLock);
    s.emily->Mouth->stop();
    s.maniac->CheckComeOn();
    EXPECT_EQ(s.emilySays(), r.comeOn);
  }
}

TEST(LevelBRules, TheLockAdviceIsSaidOnceAndTheCloseAdviceOnceButComeOnEveryTime) {
  ColdStoreScene s;
  s.compressor.Used = true;
  s.noise->makedNoise = true;
  s.maniac->playSearch(s.maniac->TimelineCompressor.get());
  // Calls one hint twice, silencing the mouth before each call, and joins what was heard with
  // semicolons. A hint spoken once thus reads "P_B_CloseAdvice;;", with nothing between the last
  // two marks.
  auto twice = [&](void (ManiacLogic::*hint)()) {
    std::string lines;
    for (int n = 0; n < 2; ++n) {
      s.emily->Mouth->stop();
      (s.maniac->*hint)();
      lines += s.emilySays() + ";";
    }
    return lines;
  };
  EXPECT_EQ(twice(&ManiacLogic::CheckComeOn), "P_B_CloseAdvice;;");
  // The note must stay unread until the close advice has been tested, because reading it switches
  // CheckComeOn over to the line that repeats.
  s.note.Used = true;
  EXPECT_EQ(twice(&ManiacLogic::CheckYouNeedToLock), "P_B_NeedLock;;");
  EXPECT_EQ(twice(&ManiacLogic::CheckComeOn), "P_B_ComeOn;P_B_ComeOn;");
}

}  // namespace
