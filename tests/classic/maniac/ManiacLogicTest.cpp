/*
 * Drives the maniac frame by frame on a flat yard and checks how his chases, catches, searches and
 * door breaking begin and end. A test places the player, starts a behaviour through a public call,
 * steps the engine and then reads flags, the animator state, positions or log lines. Many results
 * appear only as frames pass, so the steps between a call and its check are part of the case.
 * Fixture tests use the scene they inherit, while the catch table and the seed loop build a new
 * scene per pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "classic/interactions/Interactive.h"
#include "classic/interactions/TriggerSpace.h"
#include "classic/maniac/ManiacLogic.h"
#include "classic/maniac/Noise.h"
#include "localization/Subtitles.h"
#include "platform/data/PreferenceStore.h"
#include "platform/data/Resources.h"
#include "player/PlayerHead.h"
#include "player/PlayerManager.h"
#include "ManiacScene.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

using maniac_test::ManiacScene;

// Inherits the scene so that test bodies use its members directly. Each test gets its own object,
// and the scene's constructor has already run one frame when the body starts.
class ManiacLogicTest : public ::testing::Test, public ManiacScene {};

struct CatchCase {
  const char* name;
  float playerDistance;  // along z from the maniac, his eyes and the head nearly level
  bool wallBetween;      // a shut door half-way
  bool wallBehind;       // a wall just behind the player
  bool caught;
};

// The distances lie on both sides of the two-unit reach: 1.5 and 1.8 are inside it, 2.1 is
// outside. In the last row the wall's near face is 0.4 behind the player, so 2.2 from the maniac,
// and must not count as standing between them.
const CatchCase kCatchCases[] = {
    {"within reach, clear line", 1.5f, false, false, true},
    {"just out of reach", 2.1f, false, false, false},
    {"within reach behind a shut door", 1.5f, true, false, false},
    {"within reach with a wall at his back", 1.8f, false, true, true},
};

TEST(ManiacCatch, OnlyWithinTwoUnitsAndAClearLine) {
  for (const CatchCase& c : kCatchCases) {
    SCOPED_TRACE(c.name);
    // A catch disables the player and leaves the animator in the kill state, so a shared scene
    // would carry one row's result into the next.
    ManiacScene fresh;
    const Vec3 kStart = ManiacScene::kStart;
    const Vec3 feet = kStart + Vec3{0, 0, c.playerDistance};
    fresh.putPlayer(feet);
    if (c.wallBetween) makeBox("Door", kStart + Vec3{0, 1.5f, c.playerDistance / 2}, {2, 3, 0.1f});
    if (c.wallBehind) makeBox("Wall", feet + Vec3{0, 1.5f, 0.45f}, {4, 3, 0.1f});
    // The boxes must stand before this call, because a player within reach can already be caught
    // while it waits for the chase to start.
    fresh.chaseStandingStill();
    fresh.t.step(3);
    EXPECT_EQ(fresh.caught(), c.caught);
    EXPECT_EQ(fresh.killCamera->activeSelf(), c.caught);
    EXPECT_EQ(fresh.maniac->IsChasing, !c.caught);
  }
}

// Thirty frames against the door may add one log line, not thirty. Moving the player out to 6
// units and back starts a new approach, and since the count covers the whole log, the second check
// expects 2.
TEST_F(ManiacLogicTest, BlockedCatchIsLoggedOncePerApproach) {
  putPlayer(kStart + Vec3{0, 0, 1.5f});
  makeBox("Door", kStart + Vec3{0, 1.5f, 0.75f}, {2, 3, 0.1f});
  chaseStandingStill();
  t.step(30);
  EXPECT_EQ(logged("the catch is blocked by Door"), 1);
  putPlayer(kStart + Vec3{0, 0, 6});  // away, and back: a new attempt
  t.step(2);
  putPlayer(kStart + Vec3{0, 0, 1.5f});
  t.step(30);
  EXPECT_EQ(logged("the catch is blocked by Door"), 2);
  EXPECT_FALSE(caught());
}

// The player moves from 4 to 2.6 units, which is close enough for the line but still outside the
// two-unit catch, so the chase goes on.
TEST_F(ManiacLogicTest, CatchLineIsSaidOnceAtTheFirstApproachWithinThreeUnits) {
  putPlayer(kStart + Vec3{0, 0, 4});
  chaseStandingStill();
  EXPECT_FALSE(maniac->GotchaSaid);
  putPlayer(kStart + Vec3{0, 0, 2.6f});
  t.step();
  EXPECT_TRUE(maniac->GotchaSaid);
  ASSERT_TRUE(mouth->isPlaying());
  EXPECT_EQ(mouth->clip->name(), "M_Gotcha");
  // Silenced by hand, so that a playing mouth after the second approach could only mean the line
  // was said again.
  mouth->stop();
  putPlayer(kStart + Vec3{0, 0, 5});
  t.step(2);
  putPlayer(kStart + Vec3{0, 0, 2.6f});
  t.step(2);
  EXPECT_FALSE(mouth->isPlaying());
}

TEST_F(ManiacLogicTest, NoChaseVolumeStopsAChaseWithinATenthOfASecondAndCancelsOneAboutToStart) {
  auto& volume = t->scene().createObject("NoChase").addComponent<TriggerSpace>();
  maniac->CantChaseIfUsed = {Ref<TriggerSpace>(&volume)};
  putPlayer(kStart + Vec3{0, 0, 20});
  chaseStandingStill();
  volume.Used = true;
  float stoppedAfter = 0;
  while (maniac->IsChasing && stoppedAfter < 1) {
    t.step();
    stoppedAfter += TestEngine::kFrame;
  }
  EXPECT_FALSE(maniac->IsChasing);
  // Time is counted in whole frames, so one frame is allowed on top of the tenth of a second. The
  // loop's own limit of one second keeps a chase that never stops from hanging the test.
  EXPECT_LE(stoppedAfter, 0.1f + TestEngine::kFrame);
  EXPECT_FALSE(agent->enabled());
  EXPECT_TRUE(animator->isInState("Maniac_Idle"));

  maniac->HardChase();  // the volume is still used when the chase is due
  // Longer than the second a chase waits before it starts, so the check comes after the moment
  // when this one was due.
  t.stepSeconds(1.5f);
  EXPECT_FALSE(maniac->IsChasing);
}

TEST_F(ManiacLogicTest, KillEndsInTheLoseWindowTwoSecondsAfterTheBlow) {
  putPlayer(kStart + Vec3{0, 0, 1.2f});
  chaseStandingStill();
  // The helper may return as soon as he is chasing, before the catch itself; this frame lets the
  // catch happen, and the time is counted from here.
  t.step();
  ASSERT_TRUE(caught());
  float sinceCatch = 0;
  while (!loseWindow->activeSelf() && sinceCatch < 6) {
    t.step();
    sinceCatch += TestEngine::kFrame;
  }
  // The blow (the kill state's Damage event) lands 1.1 s in; the window follows 2 s later.
  EXPECT_NEAR(sinceCatch, 1.1f + 2.0f, 0.05f);
  EXPECT_TRUE(playerManager->IsDead);
}

// Both steps of a catch are called directly, without a chase. With the player already dead they
// must neither disable his head nor switch on the kill camera.
TEST_F(ManiacLogicTest, ACatchOfADeadPlayerOnlyReturnsHimToIdle) {
  playerManager->IsDead = true;
  maniac->Kill();
  maniac->Punching();
  EXPECT_TRUE(animator->isInState("Maniac_Idle"));
  EXPECT_FALSE(head->IsDisabledPlayer);
  EXPECT_FALSE(killCamera->activeSelf());
}

TEST(ManiacDoorBreaking, DoorOfTwentyThreeSecondsFallsAfterKnocksOfThreeToFiveSeconds) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ManiacScene fresh;
    // Seeded before the door is checked, so the knock lengths drawn for it are the same on every
    // run.
    fresh.t->random().seed(seed);
    fresh.putPlayer(ManiacScene::kStart + Vec3{0, 0, 30});
    SceneObject& closed = makeBox("ClosedDoor", ManiacScene::kStart + Vec3{0, 1.5f, 1}, {2, 3, 0.1f});
    fresh.maniac->ClosedDoor = &closed;
    fresh.maniac->LevelName = "Level_C";  // the one level whose timelines call CheckClosedDoor
    fresh.maniac->CheckClosedDoor();
    EXPECT_FLOAT_EQ(fresh.maniac->Waiting, 23);
    // The collider goes off at once, while the door object stays active until its time has run
    // out.
    EXPECT_FALSE(closed.getComponent<BoxCollider>()->enabled());
    std::vector<float> waits;
    float elapsed = 0, lastChange = 0, left = fresh.maniac->Waiting;
    while (closed.activeSelf() && elapsed < 30) {
      fresh.t.step();
      elapsed += TestEngine::kFrame;
      // The remaining time drops once per knock and not every frame, so a changed value marks the
      // end of one wait.
      if (fresh.maniac->Waiting != left) {
        waits.push_back(elapsed - lastChange);
        lastChange = elapsed;
        left = fresh.maniac->Waiting;
      }
    }
    EXPECT_NEAR(elapsed, 23, 0.05f);
    // Waits of at most 5 s need at least five to fill 23 s (four give 20), and waits of at least 3
    // s need at most eight (seven give 21).
    ASSERT_GE(waits.size(), 5u);
    ASSERT_LE(waits.size(), 8u);
    // The last wait is left out because it may be shorter than 3 s: after seven waits of 3 s only
    // 2 s remain. Rounding absorbs the error of measuring in whole frames.
    for (std::size_t i = 0; i + 1 < waits.size(); ++i) {
      EXPECT_GE(std::lround(waits[i]), 3);
      EXPECT_LE(std::lround(waits[i]), 5);
    }
    EXPECT_LE(waits.back(), 5.05f);  // the last one is cut to what was left
    fresh.t.step(2);
    EXPECT_TRUE(fresh.maniac->IsChasing);  // and the chase starts without its wait
  }
}

// Ordered comparisons with NaN are false, so a countdown tested with "left <= 0" would never end.
// The door must instead be gone within three frames and the chase begun.
TEST_F(ManiacLogicTest, ADoorTimeThatIsNoNumberBreaksTheDoorAtOnce) {
  SceneObject& closed = makeBox("ClosedDoor", kStart + Vec3{0, 1.5f, 1}, {2, 3, 0.1f});
  maniac->ClosedDoor = &closed;
  maniac->LevelName = "Level_C";
  maniac->TimeToDestroyDoor = std::nanf("");
  putPlayer(kStart + Vec3{0, 0, 30});
  maniac->CheckClosedDoor();
  t.step(3);
  EXPECT_FALSE(closed.activeSelf());
  EXPECT_TRUE(maniac->IsChasing);
}

TEST_F(ManiacLogicTest, EnragedManiacChasesWhereHeWouldHaveSearched) {
  maniac->TimelineSuccess = timeline("Search");
  putPlayer(kStart + Vec3{0, 0, 30});
  maniac->AgainMakedNoise();
  EXPECT_TRUE(maniac->Rage);
  for (int alert = 0; alert < 2; ++alert) {
    // Clears the chase left by the noise or by the previous alert, so each pass proves that a new
    // one starts. The second pass shows that the rage outlasts one alert.
    maniac->StopChase();
    maniac->StartEnter();
    EXPECT_FALSE(maniac->PlayTimeline);
    t.stepSeconds(1.05f);
    EXPECT_TRUE(maniac->IsChasing) << "alert " << alert;
  }
}

TEST_F(ManiacLogicTest, SearchPlaysItsTimelineAndEndsBackAtTheStart) {
  maniac->TimelineSuccess = timeline("Search");
  putPlayer(kStart + Vec3{0, 0, 60});
  // Switched off by hand, so the later check proves that the end of the search switches it on
  // again.
  noise->CanNoise = false;
  maniac->StartEnter();
  ASSERT_TRUE(maniac->PlayTimeline);
  EXPECT_TRUE(maniac->ManiacNear());
  t.stepSeconds(10);
  EXPECT_GT(distance(maniacAt(), kStart), 3);  // inside, searching
  t.stepSeconds(25);
  EXPECT_FALSE(maniac->PlayTimeline);
  EXPECT_TRUE(noise->CanNoise);
  EXPECT_LT(distance(maniacAt(), kStart), 0.01f);
  EXPECT_FALSE(maniac->IsChasing);
}

// The only entry in the list is not eligible. Without a fallback timeline the search starts and
// ends within a frame; once the fallback is set, the same call plays it.
TEST_F(ManiacLogicTest, SuccessPickFromNoEligibleTimelineFallsBackOrEndsTheSearchAtOnce) {
  auto& locked = t->scene().createObject("Locked").addComponent<Interactive>();
  locked.RequiereItem = 4;  // needs an item and is not used: not eligible
  maniac->TimelineSuccesses = {Successes{.Requiere = &locked, .Tmln = timeline("Search")}};
  noise->CanNoise = false;
  maniac->StartEnter();
  EXPECT_EQ(logged("no timeline set for this search"), 1);
  t.step();
  EXPECT_FALSE(maniac->PlayTimeline);
  EXPECT_TRUE(noise->CanNoise) << "the next noise is heard again";
  maniac->TimelineSuccess = timeline("Failed");
  maniac->StartEnter();
  EXPECT_TRUE(maniac->PlayTimeline);
  EXPECT_EQ(maniac->ChoosedTimeline.get(), maniac->TimelineSuccess.get());
}

TEST_F(ManiacLogicTest, ChaseStartedFromASearchTimelineIsNotCutShortByTheSearchsEnd) {
  // The failure timeline walks in and calls HardChase 6.2 s in; it would end at 8.4 s.
  maniac->TimelineSuccess = timeline("Failed");
  putPlayer({-4, 0, 20});
  // Slow enough that he is still on his way to the player when the test ends.
  agent->speed = 1;
  maniac->StartEnter();
  // Between the chase call at 6.2 s and the timeline's own end at 8.4 s. The four seconds that
  // follow run to 11.5 s, past the point where that end could send him back.
  t.stepSeconds(7.5f);
  ASSERT_TRUE(maniac->IsChasing);
  EXPECT_FALSE(maniac->PlayTimeline);
  const Vec3 chaseStart = maniacAt();
  t.stepSeconds(4);
  EXPECT_TRUE(maniac->IsChasing);
  EXPECT_GT(distance(maniacAt(), kStart), 10);  // not sent back outside
  EXPECT_GT(maniacAt().z, chaseStart.z + 2);    // still after the player
}

TEST_F(ManiacLogicTest, WaitHereMakesTheSpotHisNewPlaceAndEndsTheSearchNextFrame) {
  maniac->TimelineSuccess = timeline("Search");
  putPlayer(kStart + Vec3{0, 0, 60});
  maniac->StartEnter();
  t.stepSeconds(4);
  const Vec3 spot = maniacAt();
  maniac->WaitHere();
  EXPECT_TRUE(maniac->PlayTimeline);  // stays set: the ending runs on the next frame
  t.step();
  EXPECT_FALSE(maniac->PlayTimeline);
  EXPECT_LT(distance(maniacAt(), spot), 0.01f);
  EXPECT_LT(distance(maniac->StartPos, spot), 0.01f);
  // He must stay at the spot after the search has ended, since his start position now lies there
  // too.
  t.stepSeconds(2);
  EXPECT_LT(distance(maniacAt(), spot), 0.01f);
}

TEST_F(ManiacLogicTest, RefreshManiacReturnsHimToTheStartUnlessHeIsInTheOtherRoom) {
  for (bool inOtherRoom : {false, true}) {
    // Set again on each pass, because the first one sends him home and the second would otherwise
    // begin at the start.
    maniacObject->transform().setPosition({5, 0, 5});
    maniac->InOtherRoom = inOtherRoom;
    maniac->RefreshManiac();
    EXPECT_EQ(distance(maniacAt(), kStart) < 0.01f, !inOtherRoom) << "InOtherRoom " << inOtherRoom;
  }
}

TEST_F(ManiacLogicTest, CrawlingTogglesTheCrawlAndTheAgentsSpeed) {
  // Both speeds are set to the same value, so the second toggle has a known speed to return to.
  agent->speed = maniac->OldSpeed = 3.5f;
  maniac->Crawling();
  EXPECT_TRUE(animator->getBool("IsCrawling"));
  EXPECT_FLOAT_EQ(agent->speed, ManiacLogic::kCrawlSpeed);
  maniac->Crawling();
  EXPECT_FALSE(animator->getBool("IsCrawling"));
  EXPECT_FLOAT_EQ(agent->speed, 3.5f);
}

TEST_F(ManiacLogicTest, InstanceIsClearedWhenHeIsDestroyed) {
  EXPECT_EQ(ManiacLogic::instance, maniac);
  t->scene().destroy(*maniacObject);
  t.step();
  EXPECT_EQ(ManiacLogic::instance, nullptr);
}

TEST(ManiacCosmetics, TheStoredMaskAndSkinShowAndTheOthersHide) {
  struct Case {
    const char* storedMask;  // nullptr: nothing stored
    const char* shownMask;
  };
  for (Case c : {Case{nullptr, "GasMask"}, Case{"SackMask", "SackMask"}, Case{"NoSuchMask", ""}}) {
    TestEngine t{true};
    // Stored before the first frame runs, since the choice is checked right after that frame.
    if (c.storedMask) t->preferences().setString("MaskName", c.storedMask);
    SceneObject& root = t->scene().createObject("Maniac");
    auto& logic = root.addComponent<ManiacLogic>();
    for (const char* name : {"GasMask", "HockeyMask", "SackMask"})
      logic.AllMasks.push_back({name, &t->scene().createObject(name, &root)});
    for (const char* name : {"ClassicSkin", "ButcherSkin"}) logic.AllSkins.push_back({name, &t->scene().createObject(name, &root)});
    t.step();
    // An empty expected name matches no mask, so an unknown stored name must hide all three. No
    // skin is ever stored here, so the first one is expected each time.
    for (const Masks& m : logic.AllMasks) EXPECT_EQ(m.Target->activeSelf(), m.Name == c.shownMask) << m.Name;
    EXPECT_TRUE(logic.AllSkins[0].Target->activeSelf());
    EXPECT_FALSE(logic.AllSkins[1].Target->activeSelf());
  }
}

}  // namespace
